// The exception family of the framework. `Exception` is the root of every error the framework
// and the components raise; it carries one message text. `EDatabaseError` is the family of
// dataset errors; `DatabaseError` raises one with the component's name as prefix
// ("Table1: Field 'X' not found"). `EAbort` is the silent exception that ends an operation
// without an error report.
//
// Threading: exception objects are plain values; raising functions are thread-safe.
#pragma once

#include <exception>
#include <initializer_list>
#include <string>
#include <string_view>

namespace framework {

class TComponent;

class Exception : public std::exception {
 public:
  explicit Exception(std::string message) : message_(std::move(message)) {}

  const std::string& Message() const { return message_; }
  void SetMessage(std::string message) { message_ = std::move(message); }
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  std::string message_;
};

// Ends an operation quietly: handlers that report errors ignore it.
class EAbort : public Exception {
 public:
  using Exception::Exception;
};

// A text could not be converted to a number, date or other value.
class EConvertError : public Exception {
 public:
  using Exception::Exception;
};

// A list operation was given a bad index or broke the list's rules.
class EListError : public Exception {
 public:
  using Exception::Exception;
};

class EStreamError : public Exception {
 public:
  using Exception::Exception;
};

// A stream or stored form could not be read.
class EReadError : public EStreamError {
 public:
  using EStreamError::EStreamError;
};

// A stream or stored form could not be written.
class EWriteError : public EStreamError {
 public:
  using EStreamError::EStreamError;
};

// A variant value cannot be converted to the requested type.
class EVariantError : public Exception {
 public:
  using Exception::Exception;
};

// A component was misused (bad name, duplicate name, bad assignment).
class EComponentError : public Exception {
 public:
  using Exception::Exception;
};

// A class name given to the class registry is not registered.
class EClassNotFound : public Exception {
 public:
  using Exception::Exception;
};

class EDatabaseError : public Exception {
 public:
  using Exception::Exception;
};

// Raises EAbort with an empty message.
[[noreturn]] void Abort();

// Raises EDatabaseError with `message`, prefixed with the component's name and ": " when a
// component with a non-empty name is given.
[[noreturn]] void DatabaseError(std::string_view message, const TComponent* component = nullptr);

// As DatabaseError, with `pattern` formatted by Format (see text.h).
[[noreturn]] void DatabaseErrorFmt(std::string_view pattern,
                                   std::initializer_list<std::string_view> args,
                                   const TComponent* component = nullptr);

}  // namespace framework
