// libFuzzer target: any bytes read as a picture file and converted, and as a
// packed DIB handed straight to the decoder. Nothing may crash or touch
// memory outside its buffers.
#include <cstddef>
#include <cstdint>

#include "pictures/dib_file.h"
#include "platform/dib/dib_decode.h"
#include "tests/pictures/memory_source.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  MemorySource file(data, size);
  const DibBlock whole = ReadWholeDib(file);
  dib::Image image;
  if (!whole.empty()) dib::DecodePackedDib(whole, image);
  dib::DecodePackedDib({data, size}, image);
  return 0;
}
