// The engine through its public header: the per-call road (the window,
// --whole) beside the cost it cannot avoid, reading the two tables, and the
// batch road's work per address.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "addr2en/converter.h"

namespace {

std::string TableDir() {
  const char* dir = std::getenv("ADDR2EN_BENCH_TABLES");
  return std::string(dir != nullptr ? dir : ADDR2EN_TABLE_DIR) + "/";
}

const std::string kPyPath = TableDir() + "py.txt";
const std::string kKeyPath = TableDir() + "key.txt";

// The sample address of the window, in GBK.
const std::string kSample =
    "\xD6\xD0\xB9\xFA\xB1\xB1\xBE\xA9\xCA\xD0\xBA\xA3\xB5\xED\xC7\xF8\xC7\xE0\xCB\xC9\xC2\xB7"
    "\xC0\xF6\xBE\xB0\xD7\xAF\xD4\xB0,2\xBA\xC5"
    "12B08";

// The whole file, with nothing but open, stat and read.
std::string PlainRead(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat status {};
  if (fd < 0 || ::fstat(fd, &status) != 0) throw std::runtime_error("cannot read " + path);
  std::string bytes(static_cast<std::size_t>(status.st_size), '\0');
  std::size_t have = 0;
  while (have < bytes.size()) {
    const ssize_t got = ::read(fd, bytes.data() + have, bytes.size() - have);
    if (got <= 0) break;
    have += static_cast<std::size_t>(got);
  }
  ::close(fd);
  bytes.resize(have);
  return bytes;
}

void ReadBothTables(benchmark::State& state) {
  for (auto _ : state) {
    std::string py = PlainRead(kPyPath);
    std::string key = PlainRead(kKeyPath);
    benchmark::DoNotOptimize(py.data());
    benchmark::DoNotOptimize(key.data());
  }
}
BENCHMARK(ReadBothTables);

void SampleAddressPerCall(benchmark::State& state) {
  for (auto _ : state) {
    std::string english = addr2en::AddressToEnglish(kPyPath, kKeyPath, kSample);
    benchmark::DoNotOptimize(english.data());
  }
}
BENCHMARK(SampleAddressPerCall);

// One long pasted address: the sample and a line break, over and over.
void LongAddressPerCall(benchmark::State& state) {
  std::string address;
  const auto size = static_cast<std::size_t>(state.range(0));
  while (address.size() < size) address += kSample + "\r\n";
  address.resize(size);
  for (auto _ : state) {
    std::string english = addr2en::AddressToEnglish(kPyPath, kKeyPath, address);
    benchmark::DoNotOptimize(english.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(LongAddressPerCall)
    ->Arg(1 << 20)
    ->Arg(10 << 20)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// The batch road's engine work: tables loaded once, then one address after
// another (the first 100,000 lines of ADDR2EN_BENCH_ADDRESSES, a GBK file
// with one address a line; skipped without it).
void BatchOfAddresses(benchmark::State& state) {
  const char* file = std::getenv("ADDR2EN_BENCH_ADDRESSES");
  if (file == nullptr) {
    state.SkipWithError("ADDR2EN_BENCH_ADDRESSES is not set");
    return;
  }
  const std::string text = PlainRead(file);
  std::vector<std::string_view> addresses;
  for (std::size_t start = 0; start < text.size() && addresses.size() < 100000;) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    addresses.push_back(std::string_view(text).substr(start, end - start));
    start = end + 1;
  }
  const addr2en::Tables tables(kPyPath, kKeyPath);
  addr2en::Converter converter(tables);
  std::string out;
  for (auto _ : state) {
    for (const std::string_view address : addresses) {
      out.clear();
      converter.Append(address, out);
      benchmark::DoNotOptimize(out.data());
    }
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * addresses.size()));
}
BENCHMARK(BatchOfAddresses)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
