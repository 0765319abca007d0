#pragma once
// The request layer's enumerations, with the system's own names and values.
namespace quelvar {

enum class HttpMehod { POST = 0, GET = 1 };

inline const char* HttpMehodName(HttpMehod method) { return method == HttpMehod::POST ? "POST" : "GET"; }

enum class HTTPErrorCode { OK = 200, FAILED = 404, TIME_OUT = 408 };

enum class GameErrorCode { OK = 0, FAILED = 1 };

}  // namespace quelvar
