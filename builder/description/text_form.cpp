/*
 * Walks the element tree depth first and appends an opening piece, the quoted value if there is
 * one, the children and a closing piece for each node.
 */
#include "builder/description/text_form.h"

#include "builder/description/description.h"

namespace {

std::string tag(const char* open, const std::string& name) {
  std::string piece;
  // Four covers the longest markup, "</" and ">\n".
  piece.reserve(name.size() + 4);
  piece.append(open).append(name).append(">\n");
  return piece;
}

}  // namespace

void writeText(const Description& doc, std::vector<std::string>& pieces) {
  writeNodes(doc.root, pieces);
}

void writeNodes(const NodeList& nodes, std::vector<std::string>& pieces) {
  for (size_t i = 0; i < nodes.size(); ++i) {
    const ElementNode& node = nodes[i];
    // A node without a row is written as a plain element under its own name.
    const bool comment = node.row && node.row->code == Token::Comment;
    pieces.push_back(comment ? std::string(CommentStart) : tag("<", node.name));
    if (!node.value.empty()) {
      std::string line;
      // Two quotes and the line end.
      line.reserve(node.value.size() + 3);
      line.append(1, '"').append(node.value).append("\"\n");
      pieces.push_back(std::move(line));
    }
    writeNodes(node.children, pieces);
    pieces.push_back(comment ? std::string(CommentEnd) + "\n" : tag("</", node.name));
  }
}
