# Checks the Windows crypter DLL: every export under its plain name (no "_"
# prefix, no "@n" suffix), and imports from system DLLs only (the runtime is
# linked in). Run with -DOBJDUMP=<objdump> -DDLL=<libpesXcrypter.dll>.
execute_process(COMMAND ${OBJDUMP} -p ${DLL} OUTPUT_VARIABLE dump RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "objdump failed on ${DLL}")
endif()

set(exports
  createFileDescriptorOld createFileDescriptorNew destroyFileDescriptorOld destroyFileDescriptorNew
  decryptWithKeyOld decryptWithKeyNew encryptWithKeyOld encryptWithKeyNew
  getDecryptedLength decryptWithKeyBounded setDecryptedData reserveFileRoom decryptFileRoomWithKey
  MasterKeyPes16 MasterKeyPes17 MasterKeyPes18 MasterKeyPes19 MasterKeyPes20 MasterKeyPes21)
foreach(name ${exports})
  # Export table lines end in "] name".
  if(NOT dump MATCHES "\\] ${name}\n")
    message(FATAL_ERROR "${DLL} does not export ${name} under its plain name")
  endif()
endforeach()
if(dump MATCHES "\\] _?[A-Za-z]+@[0-9]+\n")
  message(FATAL_ERROR "${DLL} exports decorated (stdcall) names")
endif()

string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${dump}")
foreach(line ${imports})
  string(REPLACE "DLL Name: " "" dll "${line}")
  string(TOLOWER "${dll}" dll)
  if(NOT dll MATCHES "^(kernel32|msvcrt|advapi32|user32|ucrtbase|api-ms-win-.*)\\.dll$")
    message(FATAL_ERROR "${DLL} needs ${dll}: the runtime must be linked statically")
  endif()
endforeach()
message(STATUS "${DLL}: plain exports, system imports only (${imports})")
