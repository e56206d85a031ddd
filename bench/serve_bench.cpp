// Serving one embedded document (lookup, Brotli decode, answer with its content type and header)
// against a bare Brotli decode of the same stream, in the same run.
//
// Run: cmake --build --preset default --target serve_bench && build/bench/serve_bench [/key]
// (the key defaults to /app.js, the largest script). Prints microseconds per request for both and
// their ratio; serving should cost at most 1.1 times the bare decode.
#include <brotli/decode.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "context/serving.h"

namespace {

using Clock = std::chrono::steady_clock;

volatile std::size_t sink;  // keeps the measured work from being optimised away

template <class Work>
double microseconds_per_call(Work work, int calls) {
  const auto start = Clock::now();
  for (int i = 0; i < calls; ++i) work();
  return std::chrono::duration<double, std::micro>(Clock::now() - start).count() / calls;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string key = argc > 1 ? argv[1] : "/app.js";
  const tavoro::DocumentTable documents = tavoro::embedded_asset_record().documents;
  const tavoro::StoredDocument* stored = documents.find(key);
  if (!stored) {
    std::fprintf(stderr, "serve_bench: no document %s in the table\n", key.c_str());
    return 1;
  }

  const auto serve = [&] {
    const tavoro::Answer answer = tavoro::serve(documents, key);
    sink = answer.body.size() + answer.content_type.size();
  };
  const auto bare_decode = [&] {
    std::vector<std::uint8_t> out(stored->decoded_size);
    std::size_t size = out.size();
    BrotliDecoderDecompress(stored->stream.size(), stored->stream.data(), &size, out.data());
    sink = size;
  };

  // Enough calls for about a tenth of a second per round; rounds alternate and the best of each
  // side counts, so a burst of load on the machine does not land on one side only.
  const double probe = microseconds_per_call(bare_decode, 20);
  const int calls = std::max(20, static_cast<int>(100000.0 / std::max(probe, 0.01)));
  double best_serve = 1e300, best_bare = 1e300;
  for (int round = 0; round < 7; ++round) {
    best_bare = std::min(best_bare, microseconds_per_call(bare_decode, calls));
    best_serve = std::min(best_serve, microseconds_per_call(serve, calls));
  }

  std::printf("document      %s (%zu bytes stored, %zu decoded)\n", key.c_str(), stored->stream.size(),
              stored->decoded_size);
  std::printf("bare decode   %10.2f us per call\n", best_bare);
  std::printf("serve         %10.2f us per request\n", best_serve);
  std::printf("ratio         %10.3f (serve / bare decode; target at most 1.1)\n", best_serve / best_bare);
}
