// The XML-like text form of the description, as pieces that "view" prints and
// "save" writes, in order and without separators.
#pragma once

#include <string>
#include <vector>

#include "builder/description/element_node.h"

// A comment's markers in the text form; reading the form back as commands
// (builder/console/saved_text.h) turns them into the word "comment".
constexpr char CommentStart[] = "<!--";
constexpr char CommentEnd[] = "-->";

class Description;

/// Appends the pieces of the whole of `doc`.
void writeText(const Description& doc, std::vector<std::string>& pieces);
/// Appends the pieces of `nodes` and, recursively, of their children.
void writeNodes(const NodeList& nodes, std::vector<std::string>& pieces);
