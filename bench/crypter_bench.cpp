// Decrypting and encrypting a full-size PES21 image with the project's crypter
// library, called straight through its C entry points.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "crypter/pesx_crypter.h"

namespace {

constexpr uint32_t kImageSize = 10'600'000;  // a PES21 decrypted image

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
  const std::vector<uint8_t> file(bytes, bytes + length);
  destroyFileDescriptorNew(maker);

  PesxFileDescriptor* d = createFileDescriptorNew();
  for (auto _ : state) {
    if (decryptWithKeyBounded(d, file.data(), length, &MasterKeyPes21) != PESX_OK) state.SkipWithError("decrypt failed");
    benchmark::ClobberMemory();
  }
  destroyFileDescriptorNew(d);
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

}  // namespace

BENCHMARK_MAIN();
