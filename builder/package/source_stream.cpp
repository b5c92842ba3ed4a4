#include "builder/package/source_stream.h"

#include "builder/package/package_builder.h"
#include "common/messages.h"

SourceStream::~SourceStream() {
  if (source_.file) fclose(source_.file);
  source_.file = nullptr;
}

// A source that goes on past its size has changed since it was collected.
bool SourceStream::endsHere() {
  if (!source_.file) return true;
  bool ends = fgetc(source_.file) == EOF && !ferror(source_.file);
  fclose(source_.file);
  source_.file = nullptr;
  if (!ends) source_.report.setError(msg::ErrorReadingFile, source_.fileName.c_str());
  return ends;
}

bool SourceStream::next() {
  if (!endsHere() || index_ == entries_.size()) return false;
  const FileEntry& e = entries_[index_++];
  openSource(source_, e.name);
  if (!source_.file) return false;
  setvbuf(source_.file, nullptr, _IONBF, 0);
  left_ = e.size;
  return true;
}

bool SourceStream::read(uint8_t* out, uint32_t n) {
  while (n > 0) {
    if (left_ == 0 && !next()) {
      if (!source_.report.error)
        source_.report.setError(msg::ErrorReadingFile, source_.fileName.c_str());
      return false;
    }
    uint32_t step = n < left_ ? n : left_;
    size_t got = fread(out, 1, step, source_.file);
    if (got != step) {
      source_.report.setError(msg::ErrorReadingFile, source_.fileName.c_str());
      return false;
    }
    out += step;
    n -= step;
    left_ -= step;
  }
  return true;
}

bool SourceStream::finish() {
  while (index_ < entries_.size()) {
    if (!next()) return false;
  }
  return endsHere();
}
