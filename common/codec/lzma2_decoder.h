// A raw LZMA2 stream decoder (no .xz container) that keeps its state between
// calls, so that input and output may come in pieces of any size. It reads and
// writes only inside the buffers it is given and refuses malformed streams.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "common/codec/lzma_decoder.h"

enum class Lzma2Status : uint8_t {
  NeedInput,   // all input taken; the stream goes on
  OutputFull,  // the output is full and the stream has more to give
  ChunkEnd,    // a chunk ended whole, when asked to stop there
  Done,        // the end-of-stream chunk was read
  Error,       // the stream is malformed; every later call says so again
};

/// The dictionary size an LZMA2 property byte stands for; false above 40.
bool lzma2DictionarySize(uint8_t property, uint32_t* size);

/// About 28 KiB besides the dictionary: the probability model is a member.
class Lzma2Decoder {
 public:
  Lzma2Decoder() = default;
  Lzma2Decoder(const Lzma2Decoder&) = delete;
  Lzma2Decoder& operator=(const Lzma2Decoder&) = delete;
  ~Lzma2Decoder();

  /// Prepares for a new stream whose matches reach at most `dictionarySize`
  /// bytes back (rounded up to a multiple of 16, at least 4 KiB, as liblzma
  /// does). Keeps an allocation of the same size; false when it cannot allocate.
  bool start(uint32_t dictionarySize);
  /// Prepares for a new stream that decodes whole into `out`, of `room`
  /// bytes (a multiple of 16): the output is the dictionary, and every
  /// decode call must pass this `out`. Such a stream may reset its
  /// dictionary only in its first chunk. Its input may lie in the same
  /// buffer, after the output: a chunk whose output would reach past the
  /// start of its data is an error.
  void startInto(uint8_t* out, uint32_t room);

  /// Decodes from in[*inPos, inSize) into out[*outPos, outSize), advancing
  /// both. Bytes taken but not yet decodable (at most 48) are held inside.
  /// With `byChunk`, returns ChunkEnd as each chunk ends whole (its LZMA
  /// data used up exactly, its range coder finished) short of outSize, before
  /// the next header; one that fills the output goes on to what follows.
  Lzma2Status decode(const uint8_t* in, size_t inSize, size_t* inPos, uint8_t* out, size_t outSize,
                     size_t* outPos, bool byChunk = false);

 private:
  enum class Phase : uint8_t { Header, Lzma, Copy, Done, Error };

  bool header(uint8_t byte);
  bool decodeLzma(const uint8_t* in, size_t inSize, size_t* inPos, uint32_t limit);
  bool chunkEnded() const;
  uint32_t flush(uint32_t from, uint8_t* out, size_t* outPos);

  void restart();

  // start() and startInto() set every field a decode reads, and each chunk
  // its own before it reads them: a new decoder sets only what decoding
  // before a start and the destructor read (the stub makes one a block).
  LzmaDictionary dict_;
  uint8_t* owned_ = nullptr;  // the dictionary start() allocated
  uint32_t ownedSize_ = 0;
  bool inPlace_;
  uint32_t unpackedLeft_;
  uint32_t packedLeft_;  // not yet taken from the caller
  Phase phase_ = Phase::Error;
  bool needDictionaryReset_;
  bool needProperties_;
  uint8_t header_[11];  // control, sizes, properties, range coder start
  uint8_t headerSize_;
  uint8_t tailSize_;
  uint8_t tail_[LzmaDecoder::MaxSymbolBytes];  // zero past tailSize_ while decoding
  // Last, as its model: the fields before it take shorter instructions.
  LzmaDecoder lzma_;
};
