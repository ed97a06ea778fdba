// The message texts of the data-access components, character for character. Texts with
// "%s" markers are completed with framework::Format.
#pragma once

namespace data::messages {

// Errors and reporting.
inline constexpr const char* kAdsExceptionTitle = "Ads Exception Error";

// Settings.
inline constexpr const char* kNoServerTypeSelected = "At least one server type must be selected.";

// Connections.
inline constexpr const char* kAliasNotValid = "TAdsConnection.AliasName is not valid";
// The connection's wording; the dictionary uses the different text kDictionaryNoConnectString.
inline constexpr const char* kNoConnectString =
    "Must specify connection string before getting a server connection.";
// Has one %s marker, so Format needs exactly one argument.
inline constexpr const char* kCannotConnect = "Cannot connect to database '%s'";
// The connection and dictionary versions of this text differ only in the class name they quote.
inline constexpr const char* kConnectPathWhileConnected =
    "The TAdsConnection.ConnectPath may not be changed when IsConnected is TRUE";
// Pairs with kDictionaryAliasNameWhileConnected, which quotes TAdsDictionary instead.
inline constexpr const char* kAliasNameWhileConnected =
    "The TAdsConnection.AliasName may not be changed when IsConnected is TRUE";
// Has no %s marker and is used as given.
inline constexpr const char* kLoginCaption = "Database Login";
// Has no %s marker and is used as given.
inline constexpr const char* kInvalidConnectionHandle =
    "Internal Error: invalid connection handle.";

// Dictionaries.
inline constexpr const char* kDictionaryConnectPathWhileConnected =
    "The TAdsDictionary.ConnectPath may not be changed when IsConnected is TRUE";
// The same sentence as kAliasNameWhileConnected with TAdsDictionary in place of TAdsConnection.
inline constexpr const char* kDictionaryAliasNameWhileConnected =
    "The TAdsDictionary.AliasName may not be changed when IsConnected is TRUE";
// Has no %s marker and is used as given.
inline constexpr const char* kDictionaryAliasNotValid = "TAdsDictionary.AliasName is not valid";
// Worded differently from the connection's kNoConnectString, though both are about a missing
// connection string.
inline constexpr const char* kDictionaryNoConnectString =
    "A connection string must be specified prior to connecting.";
// Has no %s marker and is used as given.
inline constexpr const char* kInvalidDictionaryPath = "The Data Dictionary path was invalid.";
// Has no %s marker and is used as given.
inline constexpr const char* kCreateDictionaryWhileConnected =
    "IsConnected cannot be true when calling CreateDictionary";

// Connection types (GetConnectionType).
inline constexpr const char* kConnectionLocal = "Local";
// One of the three connection-type names, alongside kConnectionLocal and kConnectionInternet.
inline constexpr const char* kConnectionRemote = "Remote";
// The last of the three connection-type names.
inline constexpr const char* kConnectionInternet = "Internet";

}  // namespace data::messages
