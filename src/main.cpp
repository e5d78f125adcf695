#include "app/application.h"

int main(int argc, char** argv) { return tonmarra::runApplication(argc, argv); }
