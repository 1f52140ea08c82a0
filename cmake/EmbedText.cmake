# cmake -DIN=file -DOUT=source -DFUNCTION=name -DHEADER=header -P EmbedText.cmake
# Writes a C++ source whose function `wordpal::FUNCTION()` returns the bytes
# of IN (a text file) as a std::string_view, through a raw string literal.
file(READ "${IN}" text)
set(delimiter "wordpal_text")
string(FIND "${text}" ")${delimiter}" clash)
if(NOT clash EQUAL -1)
  message(FATAL_ERROR "${IN} holds \")${delimiter}\", which ends the literal")
endif()
file(WRITE "${OUT}.new"
     "// Generated from ${IN} by cmake/EmbedText.cmake; do not edit.\n"
     "#include \"${HEADER}\"\n\nnamespace wordpal {\n\n"
     "std::string_view ${FUNCTION}() {\n  return R\"${delimiter}(${text})${delimiter}\";\n}\n\n"
     "}  // namespace wordpal\n")
file(COPY_FILE "${OUT}.new" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.new")
