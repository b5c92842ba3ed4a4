// A character source that reads its typed lines from a string instead of
// standard input, for the tests and fuzz targets of the console.
#pragma once

#include <string>
#include <utility>

#include "builder/console/char_source.h"

namespace testing_support {

class StringCharSource : public CharSource {
 public:
  explicit StringCharSource(std::string typed) : typed_(std::move(typed)) {}

  char get() override {
    if (cur == end && !exhausted) {
      size_t stop = typed_.find('\n', next_);
      stop = stop == std::string::npos ? typed_.size() : stop + 1;
      line.assign(typed_, next_, stop - next_);
      next_ = stop;
      startTypedLine();
    }
    return CharSource::get();
  }

 private:
  std::string typed_;
  size_t next_ = 0;
};

}  // namespace testing_support
