// Chunked transfers: pieces, short reads and writes, Esc.
#include <gtest/gtest.h>

#include <vector>

#include "TestSupport.h"
#include "formats/Chunked.h"
#include "formats/FileIO.h"

namespace quill::test {
namespace {

// Counts and sizes the reads a stream is asked for.
class CountingFile final : public FileStream {
 public:
  explicit CountingFile(std::size_t size) : inner(std::vector<std::uint8_t>(size, 0x3C)) {}
  std::size_t read(void* to, std::size_t n) override {
    // Records the size asked for and not the size delivered, so a short read still shows the whole
    // request.
    pieces.push_back(n);
    return inner.read(to, n);
  }
  std::size_t write(const void* from, std::size_t n) override {
    pieces.push_back(n);
    return inner.write(from, n);
  }
  bool seek(std::uint64_t o) override { return inner.seek(o); }
  std::uint64_t tell() override { return inner.tell(); }
  bool size(std::uint64_t* b) override { return inner.size(b); }
  MemoryFile inner;
  std::vector<std::size_t> pieces;
};

class Chunked : public ::testing::Test {
 protected:
  PlatformFixture platform;
};

TEST_F(Chunked, ReadsInPiecesOfAtMost32767) {
  struct Case { std::size_t count; std::vector<std::size_t> pieces; };
  // The counts sit on both sides of the piece size; 100000 is three full pieces, 98301 bytes, and
  // a rest of 1699.
  const Case cases[] = {
      {0, {}},
      {1, {1}},
      {32767, {32767}},
      {32768, {32767, 1}},
      {100000, {32767, 32767, 32767, 1699}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    CountingFile file(c.count);
    // The spare byte past the end stays zero unless the read writes too far.
    std::vector<std::uint8_t> to(c.count + 1, 0);
    platform.keys.polls = 0;
    EXPECT_EQ(ReadChunked(file, to.data(), c.count), c.count);
    EXPECT_EQ(file.pieces, c.pieces);
    // One sample is discarded at the start and one is taken before each piece, so a count of 0
    // still polls once and 100000 polls five times.
    EXPECT_EQ(platform.keys.polls, 1 + static_cast<int>(c.pieces.size()));
    EXPECT_EQ(to[c.count], 0) << "wrote past the count";
  }
}

TEST_F(Chunked, ShortReadGivesZero) {
  // With 40000 bytes the first piece is read whole and the second gets 7233 of 17233; the result
  // is 0 all the same, not the partial count.
  for (std::size_t have : {0, 1, 32767, 40000}) {
    CountingFile file(have);
    std::vector<std::uint8_t> to(50000);
    EXPECT_EQ(ReadChunked(file, to.data(), 50000), 0u) << have;
  }
}

TEST_F(Chunked, EscStopsBeforeTheNextPiece) {
  // Poll 1 is the discarded sample; poll 2 comes before the first piece.
  struct Case { int escapeAfter; std::size_t piecesRead; };
  // With 4, polls 2 and 3 pass and two pieces go through before the fourth poll stops the
  // transfer.
  const Case cases[] = {{2, 0}, {3, 1}, {4, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.escapeAfter);
    platform.keys.polls = 0;
    platform.keys.escapeAfter = c.escapeAfter;
    CountingFile in(100000);
    std::vector<std::uint8_t> to(100000);
    EXPECT_EQ(ReadChunked(in, to.data(), 100000), 0u);
    EXPECT_EQ(in.pieces.size(), c.piecesRead);

    // The read used up polls, so the count restarts for the write to meet Esc at the same piece;
    // escapeAfter stays set.
    platform.keys.polls = 0;
    CountingFile out(0);
    // A write tells Esc (-1) from a failed write (0), while a read gives 0 for both.
    EXPECT_EQ(WriteChunked(out, to.data(), 100000), -1);
    EXPECT_EQ(out.pieces.size(), c.piecesRead);
  }
}

TEST_F(Chunked, WriteResults) {
  std::vector<std::uint8_t> from(70000, 0x5A);
  MemoryFile file;
  EXPECT_EQ(WriteChunked(file, from.data(), from.size()), 70000);
  EXPECT_EQ(file.contents(), from);
  // The pieces are 32767, 32767 and 4466 bytes, so these limits fail in the first, the second and,
  // one byte short, the last.
  for (std::size_t room : {0, 100, 32767, 69999}) {
    MemoryFile full;
    full.setWriteLimit(room);
    EXPECT_EQ(WriteChunked(full, from.data(), from.size()), 0) << room;
  }
}

}  // namespace
}  // namespace quill::test
