/*
 * Expands the shared error table into switch cases, so a row added there gets its message here.
 */
#include "editfile/load_error.h"

namespace zem {

const char* DescribeLoadError(LoadErrorKind kind) {
  switch (kind) {
#define ZEM_LOAD_ERROR_TEXT(name, code, text) \
  case LoadErrorKind::name:                   \
    return text;
    ZEM_LOAD_ERRORS(ZEM_LOAD_ERROR_TEXT)
#undef ZEM_LOAD_ERROR_TEXT
  }
  return "unknown failure";
}

}  // namespace zem
