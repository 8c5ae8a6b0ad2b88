// Album thumbnails: the size a picture's thumbnail gets, the nearest-neighbour sampling
// that makes it, and the checked decoding of a stored data block back into an Image.
//
// A data block (an album thumbnail or a button face) is a 40-byte bitmap information
// header followed at once by bottom-up rows padded to 4 bytes. The album code writes only
// 24-bit blocks without a colour table; the decoder also takes 1-, 4- and 8-bit blocks with
// their table, since the face archive is only bound to the header layout.
#pragma once

#include <cstddef>
#include <cstdint>

#include "image/Image.h"

namespace quill {

// The longest side of a thumbnail.
constexpr std::int32_t kThumbnailSide = 100;

struct ThumbnailSize {
  std::int32_t width = 0;
  std::int32_t height = 0;
};

// Pictures of at most 100 by 100 keep their size; larger ones get 100 on the long side and
// the short side rounded to nearest, never below 1 (400 x 300 gives 100 x 75, 1000 x 4
// gives 100 x 1). Zero or negative sides give 0 x 0.
ThumbnailSize ThumbnailSizeFor(std::int32_t width, std::int32_t height);

// Bytes of a thumbnail's data block: the 40-byte header and its 24-bit rows; 0 for an empty
// or impossibly large size.
std::uint32_t ThumbnailBlobBytes(ThumbnailSize size);

// Writes the data block of a thumbnail of the picture into out (ThumbnailBlobBytes(size)
// bytes): the header (24 bits, the picture's resolution) and the pixels, column x taken
// from source column x * w / tw and row y (from the bottom) from source row y * h / th.
// 8-, 4- and 1-bit pictures give the colour-table entries of their indices; an index beyond
// the picture's table gives black. Any size works (a face archive stores its pictures at
// full size); album entries use ThumbnailSizeFor. False, with out untouched, for an Image
// whose header this program does not make (depth, table) or whose rows do not fit its
// block, or when out is too small.
bool SampleThumbnail(const Image& picture, ThumbnailSize size, std::uint8_t* out,
                     std::size_t outBytes);

// Whether the first bytes of a data block describe a picture that lies wholly inside the
// block's size bytes: a 40-byte header, positive width and height, 1, 4, 8 or 24 bits per
// pixel, no compression, a colour table of at most 2^bits entries, and the table and rows
// within size. A block that disagrees with its own header is never drawn or copied.
bool AlbumBlobIsSound(const std::uint8_t* blob, std::size_t size);

// A new Image with the block's picture (through Image::Create, which warns when memory runs
// out); empty when AlbumBlobIsSound says no. Indexed pictures get the full table of their
// depth (entries the block does not hold are black); 24-bit ones carry no table.
Image DecodeAlbumBlob(const std::uint8_t* blob, std::size_t size);

}  // namespace quill
