#include "common/codec/lzma2_decoder.h"

#include <stdlib.h>
#include <string.h>

#include "common/codec/lzma2_chunk.h"

namespace {

template <typename T>
T smaller(T a, T b) {
  return a < b ? a : b;
}

}  // namespace

bool lzma2DictionarySize(uint8_t property, uint32_t* size) {
  if (property > 40) return false;
  *size = property == 40 ? 0xFFFFFFFFu : (2u | (property & 1u)) << (property / 2 + 11);
  return true;
}

Lzma2Decoder::~Lzma2Decoder() { free(owned_); }

bool Lzma2Decoder::start(uint32_t dictionarySize) {
  uint32_t size = dictionarySize < 4096 ? 4096 : smaller(dictionarySize, 0xFFFFFFF0u);
  size = (size + 15) & ~15u;
  if (size != ownedSize_) {
    free(owned_);
    ownedSize_ = 0;
    owned_ = static_cast<uint8_t*>(malloc(size));
    if (!owned_) {
      phase_ = Phase::Error;
      return false;
    }
    ownedSize_ = size;
  }
  dict_.bytes = owned_;
  dict_.size = size;
  inPlace_ = false;
  restart();
  return true;
}

void Lzma2Decoder::startInto(uint8_t* out, uint32_t room) {
  dict_.bytes = out;
  dict_.size = room;
  inPlace_ = true;
  restart();
}

void Lzma2Decoder::restart() {
  dict_.reset();
  phase_ = Phase::Header;
  unpackedLeft_ = 0;
  headerSize_ = 0;
  needDictionaryReset_ = true;
  needProperties_ = true;
  tailSize_ = 0;
}

// One byte of a chunk's header (lzma2_chunk.h). The control byte tells at
// once whether the chunk may come here.
bool Lzma2Decoder::header(uint8_t byte) {
  if (headerSize_ == 0) {
    if (byte == Lzma2EndMarker) {
      phase_ = Phase::Done;
      return true;
    }
    if (byte >= 0xE0 || byte == 1) {
      // In place, a later reset would decode over the bytes before it.
      if (inPlace_ && !needDictionaryReset_) return false;
      dict_.reset();
      needDictionaryReset_ = false;
      needProperties_ = true;
    } else if (needDictionaryReset_) {
      return false;
    }
    if (byte >= 0xC0) {
      needProperties_ = false;
    } else if (byte >= 0x80 ? needProperties_ : byte > 2) {
      return false;
    } else if (byte >= 0xA0) {
      lzma_.resetState();
    }
  }
  header_[headerSize_++] = byte;
  const uint8_t* h = header_;
  if (headerSize_ < lzma2HeaderSize(h[0])) return true;
  headerSize_ = 0;
  unpackedLeft_ = lzma2UnpackedSize(h);
  if (h[0] < 0x80) {
    phase_ = Phase::Copy;
    return true;
  }
  uint32_t packed = lzma2PackedSize(h);
  if (packed < Lzma2RangeStart) return false;
  packedLeft_ = packed - Lzma2RangeStart;
  const uint8_t* range = h + Lzma2RangeStart;
  if (h[0] >= 0xC0) {
    if (!lzma_.setProperties(*range++)) return false;
    lzma_.resetState();
  }
  phase_ = Phase::Lzma;
  return lzma_.startRange(range);
}

bool Lzma2Decoder::chunkEnded() const {
  return !lzma_.matchPending() && packedLeft_ == 0 && tailSize_ == 0 && lzma_.rangeFinished();
}

// Decodes straight from the caller's bytes while a whole symbol surely lies
// within them and within the chunk; nearer the end, from a copy in tail_ whose
// zero padding a valid symbol never reaches.
bool Lzma2Decoder::decodeLzma(const uint8_t* in, size_t inSize, size_t* inPos, uint32_t limit) {
  constexpr size_t most = LzmaDecoder::MaxSymbolBytes;
  const uint8_t* next = in + *inPos;
  size_t available = smaller<size_t>(inSize - *inPos, packedLeft_);
  if (tailSize_ == 0 && available > most) {
    const uint8_t* p = next;
    bool ok = lzma_.decode(dict_, limit, p, next + available - most);
    *inPos += p - next;
    packedLeft_ -= static_cast<uint32_t>(p - next);
    return ok;
  }
  size_t held = tailSize_;
  size_t take = smaller(available, most - held);
  if (take) memcpy(tail_ + held, next, take);
  tailSize_ = static_cast<uint8_t>(held + take);
  *inPos += take;
  packedLeft_ -= static_cast<uint32_t>(take);
  if (tailSize_ < most && packedLeft_ != 0) return true;  // the caller's input is used up
  memset(tail_ + tailSize_, 0, most - tailSize_);
  const uint8_t* p = tail_;
  bool ok = lzma_.decode(dict_, limit, p, tail_);
  size_t used = p - tail_;
  if (used > tailSize_) return false;
  if (used >= held) {
    // What this call took beyond the symbol goes back to the caller.
    size_t back = tailSize_ - used;
    *inPos -= back;
    packedLeft_ += static_cast<uint32_t>(back);
    tailSize_ = 0;
  } else {
    memmove(tail_, tail_ + used, tailSize_ - used);
    tailSize_ = static_cast<uint8_t>(tailSize_ - used);
  }
  return ok;
}

uint32_t Lzma2Decoder::flush(uint32_t from, uint8_t* out, size_t* outPos) {
  uint32_t n = dict_.pos - from;
  // Decoding into the dictionary itself, the bytes are where they belong.
  if (out + *outPos != dict_.bytes + from) memcpy(out + *outPos, dict_.bytes + from, n);
  *outPos += n;
  unpackedLeft_ -= n;
  if (dict_.pos == dict_.size) {
    dict_.pos = 0;
    dict_.wrapped = true;
  }
  return n;
}

Lzma2Status Lzma2Decoder::decode(const uint8_t* in, size_t inSize, size_t* inPos, uint8_t* out,
                                 size_t outSize, size_t* outPos, bool byChunk) {
  for (;;) {
    switch (phase_) {
      case Phase::Done:
        return Lzma2Status::Done;
      case Phase::Error:
        return Lzma2Status::Error;
      case Phase::Lzma:
      case Phase::Copy: {
        if (unpackedLeft_ == 0) {
          phase_ = phase_ == Phase::Copy || chunkEnded() ? Phase::Header : Phase::Error;
          if (byChunk && phase_ == Phase::Header && *outPos != outSize)
            return Lzma2Status::ChunkEnd;
          break;
        }
        if (*outPos == outSize) return Lzma2Status::OutputFull;
        uint32_t from = dict_.pos;
        uint32_t room =
            static_cast<uint32_t>(smaller<size_t>(outSize - *outPos, dict_.size - from));
        uint32_t limit = from + smaller(room, unpackedLeft_);
        size_t inBefore = *inPos;
        if (phase_ == Phase::Lzma) {
          if (!decodeLzma(in, inSize, inPos, limit)) phase_ = Phase::Error;
        } else {
          if (*inPos == inSize) return Lzma2Status::NeedInput;
          uint32_t n = static_cast<uint32_t>(smaller<size_t>(limit - from, inSize - *inPos));
          memcpy(dict_.bytes + from, in + *inPos, n);
          dict_.pos += n;
          *inPos += n;
        }
        // Nothing moves only once the input is used up (or held in tail_).
        if (flush(from, out, outPos) == 0 && *inPos == inBefore && phase_ != Phase::Error)
          return Lzma2Status::NeedInput;
        break;
      }
      default: {
        if (*inPos == inSize) return Lzma2Status::NeedInput;
        // unpackedLeft_ is 0 until the header is whole; an input below the
        // output wraps around, far away.
        uintptr_t ahead = reinterpret_cast<uintptr_t>(in + *inPos + 1) -
                          reinterpret_cast<uintptr_t>(out + *outPos);
        if (!header(in[(*inPos)++]) || (inPlace_ && ahead < unpackedLeft_)) phase_ = Phase::Error;
      }
    }
  }
}
