#include <string>
namespace assets {
bool WriteIcons(const std::string&) { return true; }
}
