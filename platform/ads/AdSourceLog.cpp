/*
 * Builds one log line from each SDK report it is given, in one shape for plain reports and another
 * for failures with code and message.
 */
#include "platform/ads/AdSourceLog.h"

#include "host/XDebug.h"

void logDeveloperCallback(const char* method, const std::string& unitId) {
  XDebug::Log(std::string("Developer callback ") + method + " :" + unitId);
}

void logDeveloperCallbackFailure(const char* method, const std::string& unitId,
                                 const std::string& code, const std::string& message) {
  XDebug::Log(std::string("Developer callback ") + method + " :" + unitId + "--code:" + code +
              "--msg:" + message);
}
