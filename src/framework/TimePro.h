#pragma once
#include <map>
#include <string>

namespace game {

// Measures named intervals in real time and logs them: a development tool.
class TimePro {
public:
    // Seconds of real time since start-up, by interval name.
    static inline std::map<std::string, double> _timeMap;

    static void TimeBegin(const std::string& name);
    // Logs name + " 耗时 " + the seconds since TimeBegin (since start-up for a name never
    // begun) + "s." as an error line, and forgets the name.
    static void TimeEnd(const std::string& name);
};

}  // namespace game
