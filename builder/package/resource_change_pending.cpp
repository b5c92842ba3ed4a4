// Stand-in until the version rewrite is built: every file lacks version data.
#include "builder/package/resource_change.h"
#include "common/msg_inf_err.h"

ResourceChange::ResourceChange(const char* path) {
  reporter.setError("Error find resource in ", path);
}

ResourceChange::~ResourceChange() { clear(); }

bool ResourceChange::setString(const std::string&, const std::string&) { return false; }

bool ResourceChange::addString(const std::string&, const std::string&) { return false; }

bool ResourceChange::update() { return false; }

void ResourceChange::clear() {}
