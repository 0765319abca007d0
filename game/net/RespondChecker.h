#pragma once
// Every endpoint's first look at a reply: the body must be a JSON object of
// the endpoint's record with an ErrorCode of 0 or 1 before the endpoint's
// validator sees it. Anything else is logged and goes no further.
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "game/net/GameJSON.h"
#include "game/net/NetCodes.h"
#include "game/net/URLRequest.h"

namespace quelvar {

class RespondChecker {
public:
    template <typename T>
    static void Validate(const URLRequest& request, const std::function<void(int, T&)>& validator) {
        ValidateText<T>(request.respondText, validator);
    }

    // The same check on a reply body.
    template <typename T>
    static void ValidateText(std::string_view respondText, const std::function<void(int, T&)>& validator) {
        T record;
        std::string error;
        if (!ReadGameJSON(respondText, record, error)) {
            qv::Log::Error("Exception = " + error);
            qv::Log::Message("[Network] Errorcode = " + std::to_string(static_cast<int>(HTTPErrorCode::FAILED)));
            return;
        }
        const int code = record.ErrorCode;
        if (code == static_cast<int>(GameErrorCode::OK) || code == static_cast<int>(GameErrorCode::FAILED)) {
            if (validator) validator(code, record);
            return;
        }
        qv::Log::Message("[Network] Errorcode = " + std::to_string(code));
    }
};

}  // namespace quelvar
