# Writes OUTPUT, a C++ file that defines each std::string_view of TEXTS
# ("kName=path;...") as the bytes of its file, so that the page's script and
# style stay files that their own tools can check.
#   cmake -DOUTPUT=page_text.cpp -DTEXTS="kPageStyle=page.css;kPageScript=page.js" -P embed.cmake
set(code "// Made by picture/embed.cmake from the page's own files: edit those.\n")
string(APPEND code "#include \"picture/page_text.h\"\n")
foreach(text IN LISTS TEXTS)
  string(REGEX MATCH "^([A-Za-z0-9_]+)=(.*)$" named "${text}")
  set(name "${CMAKE_MATCH_1}")
  file(READ "${CMAKE_MATCH_2}" bytes HEX)
  # Every byte escaped (\x then another escape cannot run on), 16 a line.
  string(REGEX REPLACE "(..)" "\\\\x\\1" bytes "${bytes}")
  set(line "")
  foreach(i RANGE 1 16)
    string(APPEND line "\\\\x..")
  endforeach()
  string(REGEX REPLACE "(${line})" "\\1\"\n    \"" bytes "${bytes}")
  string(APPEND code "\nnamespace {\nconstexpr char ${name}Bytes[] =\n    \"${bytes}\";\n}\n")
  string(APPEND code "const std::string_view ${name}(${name}Bytes, sizeof ${name}Bytes - 1);\n")
endforeach()
# Written only when it changed, so that nothing else is built again.
file(WRITE "${OUTPUT}.new" "${code}")
configure_file("${OUTPUT}.new" "${OUTPUT}" COPYONLY)
file(REMOVE "${OUTPUT}.new")
