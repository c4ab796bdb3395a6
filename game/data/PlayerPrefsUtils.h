#pragma once
// Typed access to the settings store (PlayerPrefsStore.h). Per-player values live under
// "<key>_<player uid>" (the uid is always 1: "PlayerNameKey_1"); shared values under the bare key.
//
//   PlayerPrefsUtils::SetUserData("PlayerStageId", 3);
//   int passed = PlayerPrefsUtils::GetUserData("PlayerStageId", 0);
//   std::string name = PlayerPrefsUtils::GetUserData("PlayerNameKey", "");   // text as std::string
//
// Value types and how the store holds them: int (32-bit) as a store integer; bool as a store
// integer 1 or 0, read back true for any non-zero integer; float as a store float; text
// (std::string, string views, string literals) as store text. Any other type is refused at run
// time with the error "不支持的数据类型：<type>": a get of a present key returns the type's zero
// value, a set stores nothing. An absent key always gives the caller's default, whatever the type.
//
// Never fails its caller: an empty key is logged and answered with the zero value (or ignored).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/Log.h"
#include "engine/settings/SettingsStore.h"
#include "game/core/TypeName.h"
#include "game/data/PlayerPrefsStore.h"

namespace game {

class PlayerPrefsUtils {
public:
    // What a value of type T is read back as: text of any kind as std::string, else T itself.
    template <class T>
    using Value = std::conditional_t<std::is_convertible_v<const T&, std::string_view>, std::string,
                                     std::remove_cv_t<T>>;

    template <class T>
    static void SetUserData(std::string_view key, const T& value) {
        if (key.empty()) {
            engine::Log::Error("SetUserData: key is null or empty");
            return;
        }
        Set(UserKey(key), value);
    }

    template <class T>
    static Value<T> GetUserData(std::string_view key, const T& defaultValue) {
        if (key.empty()) {
            engine::Log::Info("GetUserData: key is null or empty");
            return Value<T>{};
        }
        return Get(UserKey(key), defaultValue);
    }

    static bool HasUserData(std::string_view key);
    // The type the per-player value is stored with; none when absent (or for an empty key).
    // For readers that tell a damaged value from a missing one.
    static std::optional<engine::SettingsValueType> GetUserDataType(std::string_view key);

    template <class T>
    static void SetShareData(std::string_view key, const T& value) {
        if (key.empty()) {
            engine::Log::Error("SetShareData: key is null or empty");
            return;
        }
        Set(key, value);
    }

    template <class T>
    static Value<T> GetShareData(std::string_view key, const T& defaultValue) {
        if (key.empty()) {
            engine::Log::Error("GetShareData: key is null or empty");
            return Value<T>{};
        }
        return Get(key, defaultValue);
    }

private:
    template <class T>
    static constexpr bool kIsText = std::is_convertible_v<const T&, std::string_view>;

    static int GetPlayerUid() { return 1; }
    static std::string UserKey(std::string_view key);
    static void ReportUnsupported(const std::string& typeName);

    template <class T>
    static Value<T> Get(std::string_view key, const T& defaultValue) {
        engine::SettingsStore& store = PlayerPrefsStore::Current();
        if constexpr (kIsText<T>) {
            return store.GetString(key, TextOf(defaultValue));
        } else if (!store.HasKey(key)) {
            return defaultValue;  // no type test for an absent key
        } else if constexpr (std::is_same_v<T, bool>) {
            return store.GetInt(key, defaultValue ? 1 : 0) != 0;
        } else if constexpr (std::is_same_v<T, std::int32_t>) {
            return store.GetInt(key, defaultValue);
        } else if constexpr (std::is_same_v<T, float>) {
            return store.GetFloat(key, defaultValue);
        } else {
            ReportUnsupported(TypeName<T>());
            return Value<T>{};
        }
    }

    template <class T>
    static void Set(std::string_view key, const T& value) {
        engine::SettingsStore& store = PlayerPrefsStore::Current();
        if constexpr (kIsText<T>) {
            store.SetString(key, TextOf(value));
        } else if constexpr (std::is_same_v<T, bool>) {
            store.SetInt(key, value ? 1 : 0);
        } else if constexpr (std::is_same_v<T, std::int32_t>) {
            store.SetInt(key, value);
        } else if constexpr (std::is_same_v<T, float>) {
            store.SetFloat(key, value);
        } else {
            ReportUnsupported(TypeName<T>());
        }
    }

    // A null C string is stored and read as "".
    template <class T>
    static std::string_view TextOf(const T& text) {
        if constexpr (std::is_pointer_v<T>) {
            if (text == nullptr) return {};
        }
        return std::string_view(text);
    }
};

}  // namespace game
