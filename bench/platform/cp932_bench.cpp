// Code page 932 over texts of growing length: plain Japanese text, and text that code page 932
// cannot hold (every character a "?") or bytes that are no characters (every byte a U+FFFD).
// Each family reports its complexity; all of them must stay linear in the length.
#include <benchmark/benchmark.h>

#include "platform/cp932.h"

namespace {

void BM_EncodeJapanese(benchmark::State& state) {
  const QString text(state.range(0), QChar(0x7CFB));  // 系
  for (auto _ : state) benchmark::DoNotOptimize(cp932::Encode(text));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_EncodeJapanese)->RangeMultiplier(4)->Range(1 << 10, 1 << 16)->Complexity();

void BM_EncodeUnencodable(benchmark::State& state) {
  const QString text(state.range(0), QChar(0x00E9));  // é
  for (auto _ : state) benchmark::DoNotOptimize(cp932::Encode(text));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_EncodeUnencodable)->RangeMultiplier(4)->Range(1 << 10, 1 << 16)->Complexity();

void BM_DecodeJapanese(benchmark::State& state) {
  const QByteArray bytes = cp932::Encode(QString(state.range(0), QChar(0x7CFB)));
  for (auto _ : state) benchmark::DoNotOptimize(cp932::Decode(bytes));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_DecodeJapanese)->RangeMultiplier(4)->Range(1 << 10, 1 << 16)->Complexity();

void BM_DecodeInvalid(benchmark::State& state) {
  const QByteArray bytes(state.range(0), '\xff');
  for (auto _ : state) benchmark::DoNotOptimize(cp932::Decode(bytes));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_DecodeInvalid)->RangeMultiplier(4)->Range(1 << 10, 1 << 16)->Complexity();

}  // namespace
