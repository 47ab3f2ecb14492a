// Converts the GBK address on standard input with the tables in the folder
// given as the argument, and prints the English.
#include <cstdio>
#include <iostream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "addr2en/converter.h"

int main(int argc, char* argv[]) {
  if (argc != 2) {
    std::cerr << "usage: consumer TABLE_FOLDER < address\n";
    return 2;
  }
  const std::string folder = argv[1];
  const std::string address{std::istreambuf_iterator<char>(std::cin), {}};
  try {
    std::cout << addr2en::AddressToEnglish(folder + "/py.txt", folder + "/key.txt", address)
              << '\n';
  } catch (const std::runtime_error& failure) {
    std::cerr << "consumer: " << failure.what() << '\n';
    return 1;
  }
  return 0;
}
