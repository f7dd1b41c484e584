// Start-up step reports: each step of the start-up loader that matters goes to the report
// service as one line of 16 tab-separated fields with a numeric step id, by a form POST to the
// report URL that the init-query reply names. Scripts may send step ids of their own.
#pragma once

#include <cstdint>
#include <string>

#include "core/json/JsonObject.h"

namespace Corvath {

class ReportMgr {
 public:
  // The step id of a loader step string; 0 for a string that sends nothing.
  static int StepIdOf(const std::string& stepStr);
  static void OnWebGLLoadStepCallback(const std::string& stepStr);
  static void Step(int stepId);
  // The device's lasting id, from the device tool; "" when the device has none.
  static std::string GetDeviceID();

  // The parsed init-query reply; read once it is there, kept for the process.
  static Json::Analysis::JsonObject* QueryTab();
  static std::string GetReportUrl();
  static std::string GetAgentID();
  static std::string GetPackageVersion();
  static std::string GetAssetVersion();
  // The text's first four UTF-8 bytes (missing ones 0) as a little-endian signed integer.
  static int32_t StrToInt32(const std::string& text);
  // The report line for a step id.
  static std::string MakeLine(int stepId);
};

}  // namespace Corvath
