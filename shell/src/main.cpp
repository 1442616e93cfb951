/*
 * Hands the whole program to dorvel_lib::run. main returns 0 if run returns.
 */
#include "lib/run.hpp"

int main() { dorvel_lib::run(); }
