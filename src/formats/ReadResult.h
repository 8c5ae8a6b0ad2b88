// What every reader returns, and what every writer returns.
#pragma once

#include <cstdint>

#include "image/Image.h"

namespace quill {

enum class ReadStatus {
  Ok,             // an Image was read
  NotThisFormat,  // the file does not carry this reader's signature
  ReadFailed,     // cannot open, short read or user abort; the reader has said what to say
  Unreadable,     // this reader's signature with a header it does not accept, or no memory
};

struct ReadResult {
  ReadStatus status = ReadStatus::ReadFailed;
  Image image;
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::uint32_t headerBytes = 0;

  static ReadResult Failed(ReadStatus s) {
    ReadResult r;
    r.status = s;
    return r;
  }
  static ReadResult Success(Image image, std::int32_t width, std::int32_t height,
                            std::uint32_t headerBytes) {
    ReadResult r;
    r.status = ReadStatus::Ok;
    r.image = std::move(image);
    r.width = width;
    r.height = height;
    r.headerBytes = headerBytes;
    return r;
  }
  bool ok() const { return status == ReadStatus::Ok; }
};

// The writer result: 1 written, 0 failed, 2 aborted by the user or no Image.
enum WriteResult : int { kWriteFailed = 0, kWriteOk = 1, kWriteAborted = 2 };

}  // namespace quill
