# Writes SOURCE, an ES module whose only export is `export function NAME`, as a C++ header with
# the constant VARIABLE: a script that evaluates to that function, declared nowhere else.
#   cmake -DSOURCE=... -DOUTPUT=... -DNAME=... -DVARIABLE=... -P embed_script.cmake
file(READ ${SOURCE} text)
string(REGEX MATCHALL "(^|\n)[ \t]*export[ \t]" exports "${text}")
list(LENGTH exports export_count)
string(FIND "${text}" "\nexport function ${NAME}(" at)
if(NOT export_count EQUAL 1 OR at EQUAL -1)
  message(FATAL_ERROR "${SOURCE}: its only export must be `export function ${NAME}(`")
endif()
set(delimiter "dorvel_script")
string(FIND "${text}" ")${delimiter}\"" clash)
if(NOT clash EQUAL -1)
  message(FATAL_ERROR "${SOURCE} holds the raw string's delimiter )${delimiter}\"")
endif()
string(REPLACE "\nexport function ${NAME}(" "\nfunction ${NAME}(" text "${text}")
file(WRITE ${OUTPUT} "// Generated from ${SOURCE}; edit that file.
#pragma once
inline constexpr char ${VARIABLE}[] = R\"${delimiter}((() => {
${text}
return ${NAME};
})())${delimiter}\";
")
