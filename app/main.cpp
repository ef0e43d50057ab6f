/*
 * Hands the command line to runApplication and exits with its result.
 */
#include "game/wordhold_application.hpp"

int main(int argc, char** argv) { return wh::runApplication(argc, argv, wh::wordholdApplication()); }
