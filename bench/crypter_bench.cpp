// Decrypting and encrypting a full-size PES21 image with the project's crypter
// library, called straight through its C entry points; and its two parts, the
// cipher and the authenticator, alone on the same number of bytes, each next
// to the plain reference code it replaced.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "crypter/chacha20.h"
#include "crypter/pesx_crypter.h"
#include "crypter/poly1305.h"

namespace {

// Times whole decryptions and encryptions of a random image, then the cipher and the authenticator
// by themselves. Images and descriptors are made before the timed loops, so their cost stays out
// of the results. The cipher's path comes in as a benchmark argument, the authenticator's variant
// as a template type. Every rate counts kImageSize bytes a pass, which lets the results be set
// side by side.
constexpr uint32_t kImageSize = 10'600'000;  // a PES21 decrypted image

// The fixed seed gives the same bytes on each call and each run, so all the benchmarks here start
// from one image. Each byte takes a draw of its own and keeps the low 8 bits.
std::vector<uint8_t> RandomImage() {
  std::vector<uint8_t> image(kImageSize);
  std::mt19937 rng(21);
  for (auto& b : image) b = static_cast<uint8_t>(rng());
  return image;
}

void BM_DecryptPes21(benchmark::State& state) {
  const std::vector<uint8_t> image = RandomImage();
  PesxFileDescriptor* maker = createFileDescriptorNew();
  setDecryptedData(maker, image.data(), kImageSize);
  uint32_t length = 0;
  const uint8_t* bytes = encryptWithKeyNew(maker, &length, &MasterKeyPes21);
  // Copied out before the maker is destroyed, so that the timed loop reads a buffer this function
  // owns.
  const std::vector<uint8_t> file(bytes, bytes + length);
  destroyFileDescriptorNew(maker);

  PesxFileDescriptor* d = createFileDescriptorNew();
  for (auto _ : state) {
    if (decryptWithKeyBounded(d, file.data(), length, &MasterKeyPes21) != PESX_OK) state.SkipWithError("decrypt failed");
    benchmark::ClobberMemory();
  }
  destroyFileDescriptorNew(d);
  // Counts the plain image and not the `length` bytes of the file, to put this rate on the same
  // basis as the encryption's.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kImageSize);
}
BENCHMARK(BM_DecryptPes21)->Unit(benchmark::kMillisecond);

void BM_EncryptPes21(benchmark::State& state) {
  const std::vector<uint8_t> image = RandomImage();
  PesxFileDescriptor* d = createFileDescriptorNew();
  setDecryptedData(d, image.data(), kImageSize);
  for (auto _ : state) {
    uint32_t length = 0;
    const uint8_t* bytes = encryptWithKeyNew(d, &length, &MasterKeyPes21);
    if (bytes == nullptr) state.SkipWithError("encrypt failed");
    benchmark::DoNotOptimize(bytes);
    benchmark::ClobberMemory();
  }
  destroyFileDescriptorNew(d);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kImageSize);
}
BENCHMARK(BM_EncryptPes21)->Unit(benchmark::kMillisecond);

const pesx::ChaChaKey kKey = {1, 2, 3, 4, 5, 6, 7, 8};
const pesx::ChaChaNonce kNonce = {9, 10, 11};

// In place, on each path this processor has.
void BM_ChaCha20(benchmark::State& state) {
  const auto path = static_cast<pesx::ChaChaPath>(state.range(0));
  if (!pesx::ChaChaPathAvailable(path)) {
    state.SkipWithError("path not available here");
    return;
  }
  std::vector<uint8_t> image = RandomImage();
  for (auto _ : state) {
    // Each pass works on the output of the one before. The same key, nonce and counter give the
    // same keystream, so a second pass undoes the first: 0x5A under keystream byte 0x0F becomes
    // 0x55, then 0x5A again. The amount of work does not change.
    pesx::ChaChaXor(kKey, kNonce, 1, image.data(), image.data(), image.size(), path);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kImageSize);
}
BENCHMARK(BM_ChaCha20)
    ->ArgName("path")  // 0 one block at a time (the reference), 1 four blocks, 2 eight blocks
    ->Arg(static_cast<int>(pesx::ChaChaPath::OneBlock))
    ->Arg(static_cast<int>(pesx::ChaChaPath::FourBlocks))
    ->Arg(static_cast<int>(pesx::ChaChaPath::EightBlocks))
    ->Unit(benchmark::kMillisecond);

template <class Mac>
void BM_Mac(benchmark::State& state) {
  const std::vector<uint8_t> image = RandomImage();
  const uint8_t key[32] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17};
  for (auto _ : state) {
    // Made anew in each pass, so that a tag covers the image exactly once; key setup and the final
    // step are therefore timed too.
    Mac mac(key);
    mac.Update(image.data(), image.size());
    uint8_t tag[16];
    mac.Final(tag);
    benchmark::DoNotOptimize(tag);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kImageSize);
}
BENCHMARK(BM_Mac<pesx::Poly1305>)->Name("BM_Poly1305")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Mac<pesx::Poly1305Reference>)->Name("BM_Poly1305Reference")->Unit(benchmark::kMillisecond);
#if PESX_POLY1305_PAIRS
BENCHMARK(BM_Mac<pesx::Poly1305With<pesx::Poly1305Limbs26x2>>)
    ->Name("BM_Poly1305TwoBlocksAStep")
    ->Unit(benchmark::kMillisecond);
#endif

}  // namespace

BENCHMARK_MAIN();
