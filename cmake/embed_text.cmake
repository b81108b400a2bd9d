# Writes a C++ source whose function returns a file's bytes, so that a program carries the file
# inside it (the game's icon, which the window shows on every platform).
#
#   cmake -DINPUT=FILE -DOUTPUT=FILE.cpp -DFUNCTION=NAME -DHEADER=INCLUDE -P embed_text.cmake
#
# NAME is a function in namespace blokkelo returning std::string_view, declared in HEADER.
foreach(v INPUT OUTPUT FUNCTION HEADER)
  if(NOT DEFINED ${v})
    message(FATAL_ERROR "embed_text.cmake needs -D${v}=...")
  endif()
endforeach()

file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" hex_length)
math(EXPR size "${hex_length} / 2")
# Sixteen bytes a line, each as 0xNN.
set(bytes "")
set(at 0)
while(at LESS hex_length)
  string(SUBSTRING "${hex}" ${at} 32 line)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," line "${line}")
  string(APPEND bytes "\n    ${line}")
  math(EXPR at "${at} + 32")
endwhile()
get_filename_component(name "${INPUT}" NAME)

file(WRITE "${OUTPUT}"
"// ${name} as bytes, written by cmake/embed_text.cmake at build time.
#include \"${HEADER}\"

namespace blokkelo {

namespace {
constexpr unsigned char bytes[${size}] = {${bytes}
};
}  // namespace

std::string_view ${FUNCTION}() { return {reinterpret_cast<const char*>(bytes), sizeof bytes}; }

}  // namespace blokkelo
")
