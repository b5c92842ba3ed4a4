// The words of the description's elements, named once: the schema's rows are
// made of them, and the code that reads a description asks for them by name.
#pragma once

namespace Word {
inline constexpr char Installer[] = "installer";
inline constexpr char Name[] = "name";
inline constexpr char Extract[] = "extract";
inline constexpr char Interface[] = "interface";
inline constexpr char Progress[] = "progress";
inline constexpr char Color[] = "color";
inline constexpr char Product[] = "product";
inline constexpr char Version[] = "version";
inline constexpr char Company[] = "company";
inline constexpr char File[] = "file";
inline constexpr char Compression[] = "compression";
}  // namespace Word
