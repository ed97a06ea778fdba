/*
** The client engine's C interface.
**
** Every database operation of the components goes through these functions: connections,
** tables, records, indexes, filters, SQL statements, transactions and data dictionaries.
** The engine is an embedded library (libclientengine.so); tables and dictionaries are files
** on disk, see the engine's README for their formats.
**
** Conventions shared by every call:
**  - Every function returns a 32-bit result code: 0 (ADS_OK) on success, otherwise one of
**    the ADS_E_* codes below. After a failure the calling thread's last error holds that
**    code and a text; AdsGetLastError reads it.
**  - Handles are 32-bit values from one process-wide table; 0 means "no handle". A handle
**    has a kind (ADS_HANDLE_*) that AdsGetHandleType reports.
**  - Text going in is zero-terminated 8-bit text. Text coming back fills a caller buffer
**    whose 16-bit length is "capacity in, characters written out" (the terminating zero is
**    written when it fits and not counted). When the buffer is too short the call fails with
**    ADS_E_BUFFER_TOO_SMALL and the length holds the capacity needed; a size probe with a
**    null buffer answers the same way.
**  - Calls that move field values, records, keys or blobs use 32-bit lengths.
**  - Booleans and small codes come back as 16-bit values (0 false); counts and option masks
**    are 32-bit; numbers and Julian dates are doubles.
**  - Fields and statement parameters are named by text or by 1-based number passed in
**    place of the name pointer: a pointer value below 0x10000 is a number (ADS_FIELD).
**  - Dates are Julian day numbers (1899-12-30 is day 2415019); a time of day is a count of
**    milliseconds since midnight; a raw time stamp is 8 bytes: the 32-bit day, then the
**    32-bit milliseconds.
**
** Threads: every call may be made from any thread; the engine serialises them. The last
** error belongs to the thread that made the failing call.
*/
#ifndef CLIENT_ENGINE_H
#define CLIENT_ENGINE_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define ADS_API __attribute__((visibility("default")))

typedef uint32_t AdsHandle;

/* Passes a 1-based field or parameter number where a name is expected. */
#define ADS_FIELD(number) ((const char*)(uintptr_t)(number))
/* True when a name argument is really a 1-based number (a pointer value below 0x10000). */
#define ADS_IS_FIELD_NUMBER(name) ((uintptr_t)(name) < 0x10000u)

/* ---- Result codes ------------------------------------------------------------------- */

enum {
  ADS_OK = 0,

  /* Codes the components test by number. */
  ADS_E_BUFFER_TOO_SMALL = 5005,        /* output buffer too short; length holds the need */
  ADS_E_INVALID_RECORD_NUMBER = 5022,   /* no record with that number */
  ADS_E_INVALID_CONNECTION = 5024,      /* not a connection handle */
  ADS_E_NO_FILTER = 5037,               /* the cursor has no filter of that kind */
  ADS_E_NO_SCOPE = 5038,                /* the index has no scope of that kind */
  ADS_E_NO_KEY_POSITION = 5041,         /* no key position (no index, empty scope) */
  ADS_E_PERMISSION_DENIED = 5054,       /* the user lacks the right for the operation */
  ADS_E_NO_MORE_TABLES = 5059,          /* a table search has no further names */
  ADS_E_STATIC_CURSOR_LOCK = 5064,      /* a static (read-only) cursor cannot be locked */
  ADS_E_NO_CURRENT_RECORD = 5068,       /* the cursor is not on a record */
  ADS_E_NOTHING_TO_CANCEL = 5085,       /* no pending change to cancel */
  ADS_E_INVALID_STATEMENT = 5106,       /* not a statement handle */
  ADS_E_NO_ROW_COUNT = 5117,            /* the statement has no affected-row count */
  ADS_E_COMPONENT = 5121,               /* used by the components for errors they detect */
  ADS_E_NOT_IN_DICTIONARY = 5132,       /* the dictionary has no object of that name */
  ADS_E_NO_MORE_OBJECTS = 5137,         /* a dictionary search has no further objects */
  ADS_E_PROPERTY_NOT_SET = 5138,        /* the property has no value */
  ADS_E_COLUMN_VALUE_5147 = 5147,       /* column value errors: text names column "X" */
  ADS_E_COLUMN_VALUE_5148 = 5148,
  ADS_E_COLUMN_VALUE_5149 = 5149,
  ADS_E_RECORD_CHANGED = 5186,          /* used by the components: record changed by another */
  ADS_E_SQL = 7200,                     /* SQL error: text holds "NativeError = n;" */
  ADS_E_SQL_PREPARE_AGAIN = 7209,       /* the statement's tables changed; prepare again */

  /* The engine's other failures, each with its own fixed text. */
  ADS_E_INVALID_HANDLE = 5200,          /* not a handle of the kind the call needs */
  ADS_E_INVALID_ARGUMENT = 5201,        /* a null pointer or out-of-range value */
  ADS_E_SERVER_NOT_AVAILABLE = 5202,    /* only the local server exists */
  ADS_E_PATH_NOT_FOUND = 5203,          /* a folder or file does not exist */
  ADS_E_INVALID_DATE = 5204,            /* a date text that is not a valid date */
  ADS_E_FILE_OPERATION = 5205,          /* the operating system refused a file operation */
  ADS_E_OUT_OF_MEMORY = 5198,           /* the engine ran out of memory */
  ADS_E_INTERNAL = 5199                 /* an unexpected internal failure (text says which) */
};

/* ---- Handle kinds (AdsGetHandleType) -------------------------------------------------- */

enum {
  ADS_HANDLE_CONNECTION = 1,            /* connection to a folder of free tables */
  ADS_HANDLE_TABLE = 2,                 /* table cursor */
  ADS_HANDLE_INDEX = 3,                 /* index order of a table cursor */
  ADS_HANDLE_STATEMENT = 4,             /* SQL statement */
  ADS_HANDLE_SQL_CURSOR = 5,            /* cursor over a statement's result */
  ADS_HANDLE_DICTIONARY = 6,            /* connection to a data dictionary */
  ADS_HANDLE_DICTIONARY_ADMIN = 7,      /* administrative connection to a data dictionary */
  ADS_HANDLE_TABLE_SEARCH = 8,          /* AdsFindFirstTable search */
  ADS_HANDLE_OBJECT_SEARCH = 9          /* AdsDDFindFirstObject search */
};

/* ---- Server types (AdsSetServerType, AdsConnect60) and connection types ---------------- */

enum {
  ADS_SERVER_LOCAL = 1,
  ADS_SERVER_REMOTE = 2,
  ADS_SERVER_INTERNET = 4
};

enum {
  ADS_CONNECTION_LOCAL = 1,
  ADS_CONNECTION_REMOTE = 2,
  ADS_CONNECTION_INTERNET = 4
};

/* ---- Errors and version -------------------------------------------------------------- */

/* Reads the calling thread's last error: its code into *code and its text into buffer
** (capacity in *length). Succeeds with code 0 and an empty text when there was none.
** ADS_E_BUFFER_TOO_SMALL when the text does not fit (the code is still set). */
ADS_API uint32_t AdsGetLastError(uint32_t* code, char* buffer, uint16_t* length);

/* Sets the calling thread's last error to (code, text) and returns code. A null text sets
** an empty text. */
ADS_API uint32_t AdsSetLastError(uint32_t code, const char* text);

/* Writes the calling thread's last error to standard error, under title when given. */
ADS_API uint32_t AdsShowError(const char* title);

/* The engine's version: major and minor number, a letter (blank when none) and, when
** description is given, a text describing the engine (capacity in *descriptionLength). */
ADS_API uint32_t AdsGetVersion(uint32_t* major, uint32_t* minor, char* letter, char* description,
                               uint16_t* descriptionLength);

/* ---- Connections --------------------------------------------------------------------- */

/* Sets which servers the engine may use, engine-wide (ADS_SERVER_* mask). The engine is
** local only: a mask without ADS_SERVER_LOCAL fails with ADS_E_SERVER_NOT_AVAILABLE. */
ADS_API uint32_t AdsSetServerType(uint16_t serverTypes);

/* Connects to a folder of free tables, or to a data dictionary when path names a ".add"
** file. serverTypes 0 means the engine-wide setting; a mask without the local bit fails
** with ADS_E_SERVER_NOT_AVAILABLE. options are accepted and ignored by the local engine.
** ADS_E_PATH_NOT_FOUND when the folder or file does not exist. */
ADS_API uint32_t AdsConnect60(const char* path, uint16_t serverTypes, const char* userName,
                              const char* password, uint32_t options, AdsHandle* connection);

/* AdsConnect60 with the engine-wide server types, no user and no options. */
ADS_API uint32_t AdsConnect(const char* path, AdsHandle* connection);

/* Closes a connection and every table, index, statement and search opened through it.
** ADS_E_INVALID_CONNECTION when the handle is not a connection. */
ADS_API uint32_t AdsDisconnect(AdsHandle connection);

/* The connection's ADS_CONNECTION_* type; always local for this engine. */
ADS_API uint32_t AdsGetConnectionType(AdsHandle connection, uint16_t* connectionType);

/* The name of the server the connection uses: the connection's folder for a local engine. */
ADS_API uint32_t AdsGetServerName(AdsHandle connection, char* name, uint16_t* length);

/* Whether the connection is usable (non-zero in *alive). */
ADS_API uint32_t AdsIsConnectionAlive(AdsHandle connection, uint16_t* alive);

/* The server's local date and time: the date as "MM/DD/YYYY", the milliseconds since
** midnight and the time as "HH:MM:SS". */
ADS_API uint32_t AdsGetServerTime(AdsHandle connection, char* dateText, uint16_t* dateLength,
                                  int32_t* milliseconds, char* timeText, uint16_t* timeLength);

/* The kind (ADS_HANDLE_*) of any live handle; ADS_E_INVALID_HANDLE otherwise. */
ADS_API uint32_t AdsGetHandleType(AdsHandle handle, uint16_t* handleType);

/* ---- Dates --------------------------------------------------------------------------- */

/* Converts "YYYYMMDD" (the first `length` characters of text; blanks or an empty text give
** 0, the empty date) to a Julian day number. ADS_E_INVALID_DATE for anything else. */
ADS_API uint32_t AdsConvertStringToJulian(const char* text, uint16_t length, double* julian);

/* Converts a Julian day number to "YYYYMMDD"; day 0 gives eight blanks. */
ADS_API uint32_t AdsConvertJulianToString(double julian, char* buffer, uint16_t* length);

/* Converts a date in the engine's date format "MM/DD/YYYY" (as AdsGetServerTime gives it)
** to a Julian day number. */
ADS_API uint32_t AdsConvertDateToJulian(AdsHandle connection, const char* dateText,
                                        uint16_t length, double* julian);

/* ---- Table searches ------------------------------------------------------------------ */

/* Starts a search for table files matching mask (a file mask such as "*.ADT", optionally
** preceded by a folder; relative masks are taken in the connection's folder; '*' and '?'
** match case-insensitively; an empty or null mask finds every ".adt" and ".dbf" file of the
** connection's folder). Names come in case-insensitive order. Fills the first file name
** (without folder) and the search handle. ADS_E_NO_MORE_TABLES when nothing matches (no
** handle is returned then). */
ADS_API uint32_t AdsFindFirstTable(AdsHandle connection, const char* mask, char* name,
                                   uint16_t* length, AdsHandle* search);

/* The next name of a search; ADS_E_NO_MORE_TABLES after the last one. */
ADS_API uint32_t AdsFindNextTable(AdsHandle connection, AdsHandle search, char* name,
                                  uint16_t* length);

/* As AdsFindFirstTable, with two names per table: the table's name (on a folder connection
** the file name without its extension; on a dictionary connection the dictionary name) and
** the absolute path of its file. */
ADS_API uint32_t AdsFindFirstTable62(AdsHandle connection, const char* mask, char* tableName,
                                     uint16_t* tableNameLength, char* fileName,
                                     uint16_t* fileNameLength, AdsHandle* search);

/* The next pair of names of a search started with AdsFindFirstTable62. */
ADS_API uint32_t AdsFindNextTable62(AdsHandle connection, AdsHandle search, char* tableName,
                                    uint16_t* tableNameLength, char* fileName,
                                    uint16_t* fileNameLength);

/* Ends a table search and frees its handle. */
ADS_API uint32_t AdsFindClose(AdsHandle connection, AdsHandle search);

/* @@ further sections below @@ */

#ifdef __cplusplus
}
#endif

#endif /* CLIENT_ENGINE_H */
