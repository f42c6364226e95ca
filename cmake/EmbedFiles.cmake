# Writes a C++ source that carries files as arrays of bytes, found by their
# names through `std::span<const unsigned char> NAMESPACE::FUNCTION(std::string_view)`
# (empty for a name it does not carry). Both systems' programs take the same
# bytes this way, with no resource system of either.
#   cmake -DOUTPUT=<file.cpp> -DHEADER=<include> -DNAMESPACE=<ns> -DFUNCTION=<name> -DFILES=<a;b> -P EmbedFiles.cmake
set(body "")
set(table "")
set(index 0)
set(names "")
foreach(file IN LISTS FILES)
  file(READ ${file} hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," hex "${hex}")
  # Lines of 32 bytes keep the source readable to a compiler's diagnostics.
  string(REGEX REPLACE "((0x..,){32})" "\\1\n" hex "${hex}")
  get_filename_component(name ${file} NAME)
  list(APPEND names ${name})
  string(APPEND body "alignas(8) const unsigned char file${index}[] = {\n${hex}\n};\n")
  string(APPEND table "        {\"${name}\", {file${index}, sizeof file${index}}},\n")
  math(EXPR index "${index} + 1")
endforeach()
list(JOIN names ", " names)
file(WRITE ${OUTPUT}.new "// Made by cmake/EmbedFiles.cmake from ${names}; not to be edited.
#include \"${HEADER}\"

#include <utility>

namespace ${NAMESPACE} {

namespace {
${body}
}  // namespace

std::span<const unsigned char> ${FUNCTION}(std::string_view name) {
    static const std::pair<std::string_view, std::span<const unsigned char>> files[] = {
${table}    };
    for (const auto& [fileName, bytes] : files)
        if (fileName == name) return bytes;
    return {};
}

}  // namespace ${NAMESPACE}
")
# Unchanged files keep their time, so that nothing is compiled again for nothing.
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)
