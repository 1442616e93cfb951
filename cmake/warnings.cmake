# Every target of the project warns; the test build makes the warnings errors, while a user's
# build keeps them warnings, so that a newer compiler cannot stop it. Third-party code comes in
# through system include paths only, whose warnings the compiler does not report.
option(DORVEL_WARNINGS_AS_ERRORS "Treat warnings in the project's own code as errors" OFF)
add_compile_options(-Wall -Wextra $<$<BOOL:${DORVEL_WARNINGS_AS_ERRORS}>:-Werror>)
