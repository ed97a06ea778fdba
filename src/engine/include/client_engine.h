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
  ADS_E_BUFFER_TOO_SMALL = 5005,      /* output buffer too short; length holds the need */
  ADS_E_INVALID_RECORD_NUMBER = 5022, /* no record with that number */
  ADS_E_INVALID_CONNECTION = 5024,    /* not a connection handle */
  ADS_E_NO_FILTER = 5037,             /* the cursor has no filter of that kind */
  ADS_E_NO_SCOPE = 5038,              /* the index has no scope of that kind */
  ADS_E_NO_KEY_POSITION = 5041,       /* no key position (no index, empty scope) */
  ADS_E_PERMISSION_DENIED = 5054,     /* the user lacks the right for the operation */
  ADS_E_NO_MORE_TABLES = 5059,        /* a table search has no further names */
  ADS_E_STATIC_CURSOR_LOCK = 5064,    /* a static (read-only) cursor cannot be locked */
  ADS_E_NO_CURRENT_RECORD = 5068,     /* the cursor is not on a record */
  ADS_E_NOTHING_TO_CANCEL = 5085,     /* no pending change to cancel */
  ADS_E_INVALID_STATEMENT = 5106,     /* not a statement handle */
  ADS_E_NO_ROW_COUNT = 5117,          /* the statement has no affected-row count */
  ADS_E_COMPONENT = 5121,             /* used by the components for errors they detect */
  ADS_E_NOT_IN_DICTIONARY = 5132,     /* the dictionary has no object of that name */
  ADS_E_NO_MORE_OBJECTS = 5137,       /* a dictionary search has no further objects */
  ADS_E_PROPERTY_NOT_SET = 5138,      /* the property has no value */
  ADS_E_COLUMN_VALUE_5147 = 5147,     /* column value errors: text names column "X" */
  ADS_E_COLUMN_VALUE_5148 = 5148,
  ADS_E_COLUMN_VALUE_5149 = 5149,
  ADS_E_RECORD_CHANGED = 5186,    /* used by the components: record changed by another */
  ADS_E_SQL = 7200,               /* SQL error: text holds "NativeError = n;" */
  ADS_E_SQL_PREPARE_AGAIN = 7209, /* the statement's tables changed; prepare again */

  /* The engine's other failures, each with its own fixed text. */
  ADS_E_INVALID_HANDLE = 5200,           /* not a handle of the kind the call needs */
  ADS_E_INVALID_ARGUMENT = 5201,         /* a null pointer or out-of-range value */
  ADS_E_SERVER_NOT_AVAILABLE = 5202,     /* only the local server exists */
  ADS_E_PATH_NOT_FOUND = 5203,           /* a folder or file does not exist */
  ADS_E_INVALID_DATE = 5204,             /* a date text that is not a valid date */
  ADS_E_FILE_OPERATION = 5205,           /* the operating system refused a file operation */
  ADS_E_OUT_OF_MEMORY = 5198,            /* the engine ran out of memory */
  ADS_E_INTERNAL = 5199,                 /* an unexpected internal failure (text says which) */
  ADS_E_TABLE_EXISTS = 5206,             /* a table, index or dictionary file to be created
                                            exists already; it is left as it is */
  ADS_E_NOT_A_TABLE = 5207,              /* the file is not a table (or index or dictionary)
                                            file of this engine; it is never written */
  ADS_E_TABLE_DAMAGED = 5208,            /* the file is one of ours but damaged */
  ADS_E_TABLE_BUSY = 5209,               /* another process holds the file's storage lock too
                                            long */
  ADS_E_TABLE_IN_USE = 5210,             /* exclusive use refused or held by another cursor;
                                            the text names the table */
  ADS_E_TABLE_TYPE_MISMATCH = 5211,      /* the file holds a table of another type */
  ADS_E_TABLE_READ_ONLY = 5212,          /* the table, cursor or file does not accept changes */
  ADS_E_RECORD_LOCKED = 5213,            /* another cursor holds the record's lock */
  ADS_E_EXCLUSIVE_REQUIRED = 5214,       /* the operation needs the table opened exclusively */
  ADS_E_ENCRYPTION_NOT_ENABLED = 5215,   /* the table's encryption password was not given */
  ADS_E_WRONG_PASSWORD = 5216,           /* the encryption password does not fit the table */
  ADS_E_INVALID_FIELD_DEFINITION = 5217, /* a field list or field definition breaks the field
                                            rules; the text names the field */
  ADS_E_FIELD_NOT_FOUND = 5218,          /* no field or parameter of that name or number */
  ADS_E_FIELD_TYPE = 5219,               /* the call does not apply to the field's type */
  ADS_E_FIELD_READ_ONLY = 5220,          /* the engine maintains the field's value */
  ADS_E_DUPLICATE_KEY = 5221,            /* a unique index holds the key already */
  ADS_E_EXPRESSION_SYNTAX = 5222,        /* an expression does not parse; the text gives the
                                            column */
  ADS_E_EXPRESSION_TYPE = 5223,          /* an expression's type does not fit its use */
  ADS_E_INDEX_NOT_FOUND = 5224,          /* the cursor has no open index tag of that name */
  ADS_E_NAME_EXISTS = 5225,              /* an index tag or dictionary object of that name
                                            exists */
  ADS_E_INDEX_FILE_OPEN = 5226,          /* the index file is open on the cursor already */
  ADS_E_STRUCTURAL_INDEX = 5227,         /* the structural index cannot be closed */
  ADS_E_KEY_TOO_LONG = 5228,             /* a key longer than its index's keys, or longer
                                            than ADS_MAX_KEY_LENGTH bytes */
  ADS_E_INDEX_FILE_MISMATCH = 5229,      /* the index file belongs to another table */
  ADS_E_COLLATION_MISMATCH = 5230,       /* an index was built with another collation */
  ADS_E_BOOKMARK_MISMATCH = 5231,        /* the bookmarks were taken in different orders */
  ADS_E_TRANSACTION_ACTIVE = 5232,       /* the connection has a transaction already */
  ADS_E_NO_TRANSACTION = 5233,           /* the connection has no transaction */
  ADS_E_SAVEPOINT_NOT_FOUND = 5234,      /* the transaction has no savepoint of that name */
  ADS_E_LOGIN_FAILED = 5235,             /* unknown user or wrong password */
  ADS_E_LOGINS_DISABLED = 5236,          /* the dictionary refuses log-ins; the text holds why */
  ADS_E_RI_VIOLATION = 5237,             /* a change would break a referential-integrity rule */
  ADS_E_OBJECT_IN_USE = 5238,            /* other objects or data depend on the object */
  ADS_E_CONSTRAINT_VIOLATION = 5239,     /* a write through a constrained cursor leaves its
                                            rows */
  ADS_E_INVALID_PROPERTY = 5240,         /* the object kind has no property of that id */
  ADS_E_READ_ONLY_PROPERTY = 5241,       /* the property can be read but not set */
  ADS_E_WRITE_ONLY_PROPERTY = 5242,      /* the property can be set but never read (passwords) */
  ADS_E_UNSUPPORTED = 5243,              /* a value or option this engine does not offer; the
                                            text says which */

  /* What the column value codes mean; their texts name the column as column "X". */
  ADS_E_VALUE_TOO_LARGE = ADS_E_COLUMN_VALUE_5147,     /* too long or out of range */
  ADS_E_INVALID_FIELD_VALUE = ADS_E_COLUMN_VALUE_5148, /* not a value of the field's type */
  ADS_E_FIELD_CONSTRAINT = ADS_E_COLUMN_VALUE_5149     /* breaks the field's dictionary
                                                          constraints (required, minimum,
                                                          maximum) */
};

/* ---- Handle kinds (AdsGetHandleType) -------------------------------------------------- */

enum {
  ADS_HANDLE_CONNECTION = 1,       /* connection to a folder of free tables */
  ADS_HANDLE_TABLE = 2,            /* table cursor */
  ADS_HANDLE_INDEX = 3,            /* index order of a table cursor */
  ADS_HANDLE_STATEMENT = 4,        /* SQL statement */
  ADS_HANDLE_SQL_CURSOR = 5,       /* cursor over a statement's result */
  ADS_HANDLE_DICTIONARY = 6,       /* connection to a data dictionary */
  ADS_HANDLE_DICTIONARY_ADMIN = 7, /* administrative connection to a data dictionary */
  ADS_HANDLE_TABLE_SEARCH = 8,     /* AdsFindFirstTable search */
  ADS_HANDLE_OBJECT_SEARCH = 9     /* AdsDDFindFirstObject search */
};

/* ---- Server types (AdsSetServerType, AdsConnect60) and connection types ---------------- */

enum { ADS_SERVER_LOCAL = 1, ADS_SERVER_REMOTE = 2, ADS_SERVER_INTERNET = 4 };

enum { ADS_CONNECTION_LOCAL = 1, ADS_CONNECTION_REMOTE = 2, ADS_CONNECTION_INTERNET = 4 };

/* ---- Connect options (AdsConnect60) ----------------------------------------------------- */

/* They choose transport and compression for a remote server; the local engine accepts and
** ignores them. */
enum {
  ADS_CONNECT_MIDDLE_TIER = 0x01,       /* connection made on behalf of another program */
  ADS_CONNECT_STORED_PROCEDURE = 0x02,  /* connection made from inside a stored procedure */
  ADS_CONNECT_COMPRESS_ALWAYS = 0x04,   /* compress all traffic */
  ADS_CONNECT_COMPRESS_NEVER = 0x08,    /* never compress */
  ADS_CONNECT_COMPRESS_INTERNET = 0x0C, /* compress internet traffic only (both bits above) */
  ADS_CONNECT_UDP_IP = 0x20,            /* transport: UDP/IP */
  ADS_CONNECT_IPX = 0x40,               /* transport: IPX */
  ADS_CONNECT_TCP_IP = 0x80             /* transport: TCP/IP */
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
ADS_API uint32_t AdsConvertDateToJulian(AdsHandle connection, const char* dateText, uint16_t length,
                                        double* julian);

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

/* ---- Tables -------------------------------------------------------------------------- */

/* Table types. A table name without extension gets ".adt" for ADS_TABLE_ADT and ".dbf" for
** the two DBF types. The engine stores the two DBF types alike; it keeps the type with the
** table and reports it so that callers can tell them apart. */
enum {
  ADS_TABLE_DEFAULT = 0, /* AdsOpenTable: the type that the file or the dictionary records */
  ADS_TABLE_NTX = 1,     /* DBF table, NTX-style indexes */
  ADS_TABLE_CDX = 2,     /* DBF table, CDX-style indexes */
  ADS_TABLE_ADT = 3      /* ADT table */
};

/* Character types: how the string fields of a table are stored. OEM tables hold code page
** 850 text; every call converts it to and from ANSI (code page 1252) text. */
enum { ADS_CHARS_ANSI = 1, ADS_CHARS_OEM = 2 };

/* Lock types. Both use the engine's byte-range record locks, so users of either type see
** each other's locks. */
enum { ADS_LOCKING_COMPATIBLE = 0, ADS_LOCKING_PROPRIETARY = 1 };

/* Rights checking when a table is opened. Dictionary rights always apply on a dictionary
** connection; these values decide whether a folder connection asks the file system. */
enum {
  ADS_RIGHTS_CHECK = 1, /* a table file that the user may not write opens without update,
                           insert and delete permission */
  ADS_RIGHTS_IGNORE = 2 /* the file system is not asked; a refused write fails when made */
};

/* Open options (AdsOpenTable) and the bits AdsGetTableOpenOptions reports. */
enum {
  ADS_OPEN_EXCLUSIVE = 0x01,                      /* no other cursor may open the table */
  ADS_OPEN_READ_ONLY = 0x02,                      /* the cursor accepts no changes */
  ADS_OPEN_UPDATE_ALLOWED = 0x20,                 /* reported: the user may update records */
  ADS_OPEN_INSERT_ALLOWED = 0x40,                 /* reported: the user may insert records */
  ADS_OPEN_REBUILD_ON_COLLATION_MISMATCH = 0x100, /* rebuild indexes of another collation */
  ADS_OPEN_IGNORE_COLLATION_MISMATCH = 0x200      /* use such indexes as they are */
};

/* Field types (AdsGetFieldType) with their names in AdsCreateTable field lists. DBF tables
** take the types 1 to 7, 9 to 12 and 17; ADT tables take every type. 19 is not a type. */
enum {
  ADS_TYPE_LOGICAL = 1,        /* Logical: true or false */
  ADS_TYPE_NUMERIC = 2,        /* Numeric: decimal number held as text of fixed width */
  ADS_TYPE_DATE = 3,           /* Date */
  ADS_TYPE_CHARACTER = 4,      /* Character: text of fixed length */
  ADS_TYPE_MEMO = 5,           /* Memo: text of any length */
  ADS_TYPE_BINARY = 6,         /* Binary: bytes of any length */
  ADS_TYPE_IMAGE = 7,          /* Image: bytes of any length that hold a picture */
  ADS_TYPE_VARCHAR = 8,        /* VarChar: text of any length, held like a memo */
  ADS_TYPE_COMPACT_DATE = 9,   /* CompactDate: date in three bytes */
  ADS_TYPE_DOUBLE = 10,        /* Double: 64-bit floating point */
  ADS_TYPE_INTEGER = 11,       /* Integer: 32-bit signed */
  ADS_TYPE_SHORT_INTEGER = 12, /* ShortInteger: 16-bit signed */
  ADS_TYPE_TIME = 13,          /* Time: milliseconds since midnight */
  ADS_TYPE_TIMESTAMP = 14,     /* TimeStamp: Julian day and milliseconds since midnight */
  ADS_TYPE_AUTOINC = 15,       /* AutoInc: 32-bit number the engine gives each new record */
  ADS_TYPE_RAW = 16,           /* Raw: bytes of fixed length */
  ADS_TYPE_CURDOUBLE = 17,     /* CurDouble: currency amount as 64-bit floating point */
  ADS_TYPE_MONEY = 18,         /* Money: 64-bit signed count of 1/10000 units */
  ADS_TYPE_CISTRING = 20,      /* CIString: Character compared without regard to case */
  ADS_TYPE_ROWVERSION = 21,    /* RowVersion: 64-bit number, the table's next at every write */
  ADS_TYPE_MODTIME = 22        /* ModTime: time stamp of the record's last write */
};

/* Record images (AdsGetRecord, AdsGetNullRecord, AdsGetFieldOffset): the fields in field
** order, without header or gaps, each AdsGetFieldLength bytes long at AdsGetFieldOffset;
** numbers are little-endian. Whether a record is deleted is told by AdsIsRecordDeleted.
**
**   type                         ADT: image, empty value         DBF: image, empty value
**   Logical                      1 char 'T'/'F'; blank           the same; blank or zero
**   Numeric                      length chars, number text right-aligned with blanks, '.'
**                                as decimal point; zero bytes    the same; blanks
**   Date                         4 bytes Julian day; 0           8 chars "YYYYMMDD"; blanks
**   Character, CIString          length chars, blank-padded;     the same; blanks
**                                zero bytes
**   Memo, Binary, Image, VarChar 9 bytes                         10 bytes
**                                the first 4 bytes hold the value's length in bytes (0 when
**                                empty), the rest is zero
**   CompactDate                  3 bytes: w = year * 2 + month / 8 in bytes 0 (high) and 1,
**                                (month % 8) * 32 + day in byte 2; zero bytes when empty
**   Double, CurDouble            8 bytes IEEE double;            the same; never empty
**                                20 00 00 00 00 00 00 80
**   Integer                      4 bytes; 00 00 00 80            the same; never empty
**   ShortInteger                 2 bytes; 00 80                  the same; never empty
**   Time                         4 bytes milliseconds; FF FF FF FF
**   AutoInc                      4 bytes; FF FF FF FF
**   TimeStamp, ModTime           4 bytes Julian day, 4 bytes milliseconds; day 0
**                                (cleared to 00 00 00 00 FF FF FF FF)
**   Raw                          length bytes; zero bytes
**   Money, RowVersion            8 bytes signed; 00 00 00 00 00 00 00 80
*/

/* Field lists (AdsCreateTable): entries separated by ';', each "NAME,Type[,length[,decimals]]"
** with blanks around the parts ignored. Type is one of the names of the ADS_TYPE_* list, in
** any letter case (the name that begins each ADS_TYPE_* comment). Names have 1 to 128
** characters, none of them ';', ',' or a control character, and differ without regard to
** case. Character, CIString and Raw need a length (1 to 65000); Numeric needs a length (1 to
** 32) and takes decimals (0, or at most length - 2; default 0). Every other type has a fixed
** length and ignores one given: Logical 1; Date 4 (ADT) or 8 (DBF); Memo, Binary, Image,
** VarChar 9 (ADT) or 10 (DBF); CompactDate 3; ShortInteger 2; Integer, Time, AutoInc 4;
** Double, CurDouble, TimeStamp, Money, RowVersion, ModTime 8. A record holds at most 65000
** bytes.
** Example: "ID,AutoInc;NAME,Character,40;SALARY,Numeric,10,2;NOTES,Memo". */

/* Creates a table file and opens it on connection, sharing it with other cursors (as
** AdsOpenTable with options 0); *table receives the cursor, or table may be null to leave the
** new table closed. name is a file path, relative to the connection's folder (a dictionary
** connection's: the dictionary's folder); a name without extension gets the type's
** extension. alias may be null (see AdsOpenTable). On a dictionary
** connection the table is also added to the dictionary under its file name without folder
** and extension; this needs the administrative connection, and when the dictionary's
** ADS_DD_ENCRYPT_NEW_TABLES is on, the table is encrypted with its table password.
** ADS_E_TABLE_EXISTS when anything exists at the path (it is left as it is),
** ADS_E_PATH_NOT_FOUND when the folder does not, ADS_E_INVALID_FIELD_DEFINITION for a field
** list that breaks the rules above (the text names the entry), ADS_E_INVALID_ARGUMENT for a
** table, character, lock or rights code that does not exist, ADS_E_NAME_EXISTS when the dictionary
*has a table of that name,
** ADS_E_TABLE_READ_ONLY when the folder cannot be written, ADS_E_PERMISSION_DENIED. */
ADS_API uint32_t AdsCreateTable(AdsHandle connection, const char* name, const char* alias,
                                uint16_t tableType, uint16_t charType, uint16_t lockType,
                                uint16_t checkRights, const char* fields, AdsHandle* table);

/* Opens a table and gives a cursor on it, before its first record. On a dictionary
** connection a name without '/' or '\' is a dictionary table name, and the dictionary
** supplies type, character type and encryption password (pass tableType 0); a table marked
** ADS_DD_TABLE_AUTO_CREATE whose file is missing is created empty with its recorded structure
** first. Any other name is a file path (a free table), relative to the connection's folder
** (a dictionary connection's: the dictionary's folder) unless absolute; a name without
** extension gets the type's extension (".adt" for type 0). alias names the cursor in
** expressions (ALIAS->FIELD); null means the file name without folder and extension.
** tableType must match the type stored in the file unless it is 0. options: ADS_OPEN_*
** request bits. The user's rights decide the update and insert permission of the cursor.
** ADS_E_NOT_IN_DICTIONARY when the dictionary has no such table, ADS_E_PATH_NOT_FOUND,
** ADS_E_NOT_A_TABLE, ADS_E_TABLE_DAMAGED, ADS_E_TABLE_TYPE_MISMATCH, ADS_E_TABLE_IN_USE,
** ADS_E_PERMISSION_DENIED when the user may not read the table, ADS_E_COLLATION_MISMATCH. */
ADS_API uint32_t AdsOpenTable(AdsHandle connection, const char* name, const char* alias,
                              uint16_t tableType, uint16_t charType, uint16_t lockType,
                              uint16_t checkRights, uint32_t options, AdsHandle* table);

/* Closes a table cursor or an SQL cursor with its index handles, filters and record locks.
** A pending change is written first; when that write fails the change is discarded, the
** cursor is still closed and the write's code is returned. */
ADS_API uint32_t AdsCloseTable(AdsHandle table);

/* The table's ADS_TABLE_* type; for an SQL cursor its table's type when it is live,
** ADS_TABLE_ADT when it is static. */
ADS_API uint32_t AdsGetTableType(AdsHandle table, uint16_t* tableType);

/* The table's ADS_CHARS_* character type; for a static SQL cursor ADS_CHARS_ANSI. */
ADS_API uint32_t AdsGetTableCharType(AdsHandle table, uint16_t* charType);

/* The cursor's ADS_OPEN_EXCLUSIVE and ADS_OPEN_READ_ONLY bits as opened (a static SQL cursor,
** and a table on which the user has no update, insert or delete right, report read-only
** too), plus ADS_OPEN_UPDATE_ALLOWED and ADS_OPEN_INSERT_ALLOWED when the user has those
** rights on the table. */
ADS_API uint32_t AdsGetTableOpenOptions(AdsHandle table, uint32_t* options);

/* The length of the table's record image in bytes: the sum of its field lengths. */
ADS_API uint32_t AdsGetRecordLength(AdsHandle table, uint32_t* length);

/* The number of fields of the table or SQL cursor. */
ADS_API uint32_t AdsGetNumFields(AdsHandle table, uint32_t* count);

/* The name of field fieldNumber (1-based). ADS_E_FIELD_NOT_FOUND when there is none. */
ADS_API uint32_t AdsGetFieldName(AdsHandle table, uint16_t fieldNumber, char* name,
                                 uint16_t* length);

/* The field's ADS_TYPE_* type. ADS_E_FIELD_NOT_FOUND for an unknown name or number. */
ADS_API uint32_t AdsGetFieldType(AdsHandle table, const char* field, uint16_t* fieldType);

/* The number of bytes the field takes in the record image. */
ADS_API uint32_t AdsGetFieldLength(AdsHandle table, const char* field, uint32_t* length);

/* The decimals of a Numeric field; 0 for every other type. */
ADS_API uint32_t AdsGetFieldDecimals(AdsHandle table, const char* field, uint16_t* decimals);

/* The position of the field in the record image; the first field is at 0. */
ADS_API uint32_t AdsGetFieldOffset(AdsHandle table, const char* field, uint32_t* offset);

/* Column permission bits (AdsGetColumnPermissions). */
enum {
  ADS_COLUMN_READ = 0x1,   /* the user may read the column */
  ADS_COLUMN_UPDATE = 0x2, /* the user may change it in existing records */
  ADS_COLUMN_INSERT = 0x4  /* the user may give it a value in new records */
};

/* The ADS_COLUMN_* rights of the connected user on the field: all three on a folder
** connection unless the cursor is read-only (then read only); on a dictionary connection the
** user's rights on the table, unless the dictionary does not verify access rights. */
ADS_API uint32_t AdsGetColumnPermissions(AdsHandle table, const char* field, uint16_t* permissions);

/* The auto-increment value that the last record appended through this cursor received, or
** that the last INSERT of this statement gave; 0 when there was none. */
ADS_API uint32_t AdsGetLastAutoinc(AdsHandle handle, uint32_t* value);

/* ---- Navigation and bookmarks ---------------------------------------------------------- */

/* A cursor (a table handle or a cursor from an SQL statement) has one position: on a
** record, before the first record (BOF) or after the last (EOF). Its index handles are
** orders of the same cursor: moving through an index handle follows that index's key order
** within its scopes; moving through the cursor handle follows record numbers. Every order
** skips records that fail the cursor's filters (AdsSetAOF, AdsSetFilter), deleted records of
** ADT tables, and deleted records of DBF tables while the engine hides them (AdsShowDeleted).
** Calls that move or re-read the current record first write a pending change of it as
** AdsWriteRecord does; when that write fails the cursor stays where it is and the write's
** code is returned. Moves beyond either end stop at BOF or EOF and succeed. */

/* Filter options of counts and record numbers. */
enum {
  ADS_RESPECT_FILTERS = 1, /* only records that pass the filters and the index's scopes */
  ADS_IGNORE_FILTERS = 2,  /* every record (every key of an index) */
  ADS_RESPECT_SCOPES = 3,  /* the index's scopes apply, the filters do not */
  ADS_FRESH_COUNT = 4      /* added to one of the above: count afresh; every count of this
                              engine is fresh, so the bit changes nothing */
};

/* AdsCompareBookmarks results. */
enum {
  ADS_BOOKMARK_BEFORE = -1, /* the first bookmark comes before the second */
  ADS_BOOKMARK_EQUAL = 0,
  ADS_BOOKMARK_AFTER = 1
};

/* Moves to the first record of the order (a cursor or index handle); at an empty order the
** cursor is at BOF and EOF together. */
ADS_API uint32_t AdsGotoTop(AdsHandle order);

/* Moves to the last record of the order; at an empty order the cursor is at BOF and EOF. */
ADS_API uint32_t AdsGotoBottom(AdsHandle order);

/* Moves before the first record of the order: BOF, no current record. AdsSkip(order, 1)
** then reaches the first record. */
ADS_API uint32_t AdsGotoBOF(AdsHandle order);

/* Moves count records forward (negative: backward) in the order; 0 re-reads the current
** record. From BOF one step forward reaches the first record, from EOF one step back the
** last. */
ADS_API uint32_t AdsSkip(AdsHandle order, int32_t count);

/* Whether the cursor is at BOF (non-zero in *atBOF). */
ADS_API uint32_t AdsAtBOF(AdsHandle cursor, uint16_t* atBOF);

/* Whether the cursor is at EOF (non-zero in *atEOF). */
ADS_API uint32_t AdsAtEOF(AdsHandle cursor, uint16_t* atEOF);

/* Moves to record recordNumber (1-based), whether or not it passes filters and scopes
** (AdsIsRecordVisible tells). ADS_E_INVALID_RECORD_NUMBER, with the position unchanged, for 0,
** a number beyond the last record, or a deleted record that is hidden. */
ADS_API uint32_t AdsGotoRecord(AdsHandle cursor, uint32_t recordNumber);

/* The current record's number: with ADS_IGNORE_FILTERS its number in the table (in the
** result for an SQL cursor), with ADS_RESPECT_FILTERS its 1-based place among the records
** in record-number order that pass the filters. 0 when the cursor is at BOF or EOF. */
ADS_API uint32_t AdsGetRecordNum(AdsHandle cursor, uint16_t filterOption, uint32_t* recordNumber);

/* The number of records of the order (cursor: all records; index: the records that have a
** key in it) under filterOption, ADS_FRESH_COUNT allowed. For a statement handle: the number
** of rows that its last statement inserted, updated or deleted, whatever the option;
** ADS_E_NO_ROW_COUNT when no such statement has run on it. */
ADS_API uint32_t AdsGetRecordCount(AdsHandle handle, uint16_t filterOption, uint32_t* count);

/* The 1-based place of the current record's key in the index under filterOption.
** ADS_E_NO_CURRENT_RECORD at BOF or EOF. */
ADS_API uint32_t AdsGetKeyNum(AdsHandle index, uint16_t filterOption, uint32_t* keyNumber);

/* The current record's relative place in the index within its scopes and filters: the n-th
** of c keys is at (n - 1) / (c - 1) (0.0 for a single key), BOF at 0.0, EOF at 1.0.
** ADS_E_NO_KEY_POSITION for a cursor handle (natural order has no keys) or an empty order. */
ADS_API uint32_t AdsGetRelKeyPos(AdsHandle index, double* position);

/* Moves to the key whose relative place (see AdsGetRelKeyPos) is nearest to position; values
** below 0.0 count as 0.0 and above 1.0 as 1.0. ADS_E_NO_KEY_POSITION as for AdsGetRelKeyPos. */
ADS_API uint32_t AdsSetRelKeyPos(AdsHandle index, double position);

/* Whether the current record passes the cursor's filters and the order's scopes and is not a
** hidden deleted record. ADS_E_NO_CURRENT_RECORD at BOF or EOF (*visible is then 0). */
ADS_API uint32_t AdsIsRecordVisible(AdsHandle order, uint16_t* visible);

/* Whether the current record is deleted. ADS_E_NO_CURRENT_RECORD at BOF or EOF. */
ADS_API uint32_t AdsIsRecordDeleted(AdsHandle cursor, uint16_t* deleted);

/* Reads the current record again from the table file, so that changes by other cursors
** show. ADS_E_NO_CURRENT_RECORD at BOF or EOF. */
ADS_API uint32_t AdsRefreshRecord(AdsHandle cursor);

/* The current position as a 32-bit bookmark: the record number, 0 at BOF or EOF. */
ADS_API uint32_t AdsGetBookmark(AdsHandle cursor, uint32_t* bookmark);

/* Moves to the record a bookmark of AdsGetBookmark (or the first four bytes of one of
** AdsGetBookmark60) names, as AdsGotoRecord does. */
ADS_API uint32_t AdsGotoBookmark(AdsHandle cursor, uint32_t bookmark);

/* The length of the bookmarks of the order: 8 bytes for a cursor handle, 8 plus the key
** length for an index handle. */
ADS_API uint32_t AdsGetBookmarkLength(AdsHandle order, uint32_t* length);

/* Writes the bookmark of the current record in the order: bytes 0-3 the record number, bytes
** 4-7 the order handle, then for an index the record's key. *length: capacity in, bytes out.
** ADS_E_NO_CURRENT_RECORD at BOF or EOF; ADS_E_BUFFER_TOO_SMALL. */
ADS_API uint32_t AdsGetBookmark60(AdsHandle order, uint8_t* bookmark, uint32_t* length);

/* Compares two bookmarks of AdsGetBookmark60 by their place in their order (key, then record
** number; record number alone in natural order) and gives an ADS_BOOKMARK_* result.
** ADS_E_BOOKMARK_MISMATCH when they were taken in different orders; ADS_E_INVALID_HANDLE
** when their index has been closed since. */
ADS_API uint32_t AdsCompareBookmarks(const uint8_t* bookmark1, const uint8_t* bookmark2,
                                     int32_t* result);

/* ---- Records and fields (read) --------------------------------------------------------- */

/* Text forms, given by AdsGetField and taken by AdsSetField and AdsSetString:
**   Logical "T" or "F"; Numeric: the stored digits (right-aligned, blank-padded, '.' as
**   decimal point); Double, CurDouble: the shortest text that reads back to the same number;
**   Integer, ShortInteger, AutoInc, RowVersion: decimal integers; Money: a decimal number with
**   four decimals; Date, CompactDate: "MM/DD/YYYY"; Time: "HH:MM:SS", followed by ".mmm" when
**   the milliseconds are not 0; TimeStamp, ModTime: date, blank, time; Character, CIString:
**   the characters, blank-padded to the field length; Memo, VarChar: the text; Binary, Image,
**   Raw: the bytes themselves. An empty value gives the empty text (a DBF Character field its
**   blanks). Setting also takes "YYYYMMDD" for dates; "Y", "N", "1", "0", ".T.", ".F.", "TRUE"
**   and "FALSE" (any case) for logicals; a leading '+' for numbers. A blank or empty text sets
**   the empty value, except for Character, CIString and Raw fields, which take it as given. */

/* Trim options of AdsGetField. */
enum {
  ADS_TRIM_NONE = 0,
  ADS_TRIM_LEFT = 1,  /* leading blanks removed */
  ADS_TRIM_RIGHT = 2, /* trailing blanks removed */
  ADS_TRIM_BOTH = 3
};

/* Blob data types (AdsGetMemoDataType, AdsSetBinary). */
enum {
  ADS_BLOB_TEXT = 5,   /* Memo and VarChar fields */
  ADS_BLOB_BINARY = 6, /* Binary fields */
  ADS_BLOB_IMAGE = 7   /* Image fields */
};

/* Copies the current record's image, pending changes included, into record. *length:
** capacity in, bytes out (the record length). ADS_E_NO_CURRENT_RECORD at BOF or EOF;
** ADS_E_BUFFER_TOO_SMALL. */
ADS_API uint32_t AdsGetRecord(AdsHandle cursor, uint8_t* record, uint32_t* length);

/* Writes the image of a record whose every field is empty (the empty values of the record
** image table). *length: capacity in, bytes out. */
ADS_API uint32_t AdsGetNullRecord(AdsHandle cursor, uint8_t* record, uint32_t* length);

/* Writes the image that a new record starts with (AdsAppendRecord): AdsGetNullRecord's image
** with the dictionary's default values (ADS_DD_FIELD_DEFAULT) filled in. *length: capacity
** in, bytes out. */
ADS_API uint32_t AdsClearRecordBuffer(AdsHandle cursor, uint8_t* record, uint32_t* length);

/* The field's value in its text form (see above), trimmed as trim says; OEM text converted
** to ANSI. *length: capacity in, bytes out; the terminating zero is written when it fits and
** not counted. ADS_E_NO_CURRENT_RECORD, ADS_E_FIELD_NOT_FOUND, ADS_E_BUFFER_TOO_SMALL. An
** encrypted table whose password was not given yields the stored bytes undecoded. */
ADS_API uint32_t AdsGetField(AdsHandle cursor, const char* field, char* value, uint32_t* length,
                             uint16_t trim);

/* Whether the field's value is empty by the record image table (a blob: of length 0). */
ADS_API uint32_t AdsIsEmpty(AdsHandle cursor, const char* field, uint16_t* empty);

/* The length in bytes of the value of a Memo, Binary, Image or VarChar field (a text without
** terminating zero). ADS_E_FIELD_TYPE for other types; ADS_E_NO_CURRENT_RECORD. */
ADS_API uint32_t AdsGetMemoLength(AdsHandle cursor, const char* field, uint32_t* length);

/* The ADS_BLOB_* data type of a Memo, Binary, Image or VarChar field. ADS_E_FIELD_TYPE for
** other types. */
ADS_API uint32_t AdsGetMemoDataType(AdsHandle cursor, const char* field, uint16_t* dataType);

/* As AdsGetMemoLength. */
ADS_API uint32_t AdsGetBinaryLength(AdsHandle cursor, const char* field, uint32_t* length);

/* Copies the bytes of a blob field (Memo, Binary, Image, VarChar) or Raw field from offset on:
** min(capacity, value length - offset) bytes; *length: capacity in, bytes copied out (0 at or
** beyond the end). Reading in pieces is allowed. ADS_E_FIELD_TYPE for other types. */
ADS_API uint32_t AdsGetBinary(AdsHandle cursor, const char* field, uint32_t offset, uint8_t* data,
                              uint32_t* length);

/* A checksum of the current record as stored in the table file now (read afresh, pending
** changes left out), covering its image and its blob values, so that a change by any cursor
** changes it. options must be 0. ADS_E_NO_CURRENT_RECORD. */
ADS_API uint32_t AdsGetRecordCRC(AdsHandle cursor, uint32_t* crc, uint32_t options);

/* ---- Records and fields (write) -------------------------------------------------------- */

/* The setters below take a handle of one of three kinds:
**  - a table cursor: they change the current record (ADS_E_NO_CURRENT_RECORD at BOF or EOF).
**    The change stays pending in the cursor until AdsWriteRecord stores it (or a move or
**    AdsCloseTable does) or AdsCancelUpdate drops it; AdsGetRecord and AdsGetField show it.
**    The user needs update permission for an existing record and insert permission for an
**    appended one (ADS_E_PERMISSION_DENIED); a read-only cursor refuses with ADS_E_TABLE_READ_ONLY;
**    AutoInc, RowVersion and ModTime fields refuse with ADS_E_FIELD_READ_ONLY.
**  - an index handle after AdsInitRawKey: they set the field's value for the raw key that
**    AdsBuildRawKey makes.
**  - a statement handle: they bind the parameter named (":name" marker, name without colon)
**    or numbered (ADS_FIELD(n), markers counted from 1); a binding lasts until the statement
**    is prepared again. ADS_E_FIELD_NOT_FOUND for an unknown parameter.
** A value that the field cannot hold fails, with nothing changed, with a code whose text names
** the column: ADS_E_VALUE_TOO_LARGE when it is too long or out of range,
** ADS_E_INVALID_FIELD_VALUE when a text is not a value of the field's type,
** ADS_E_FIELD_CONSTRAINT when it breaks the field's dictionary constraints (minimum, maximum).
** A setter that does not fit the field's type fails with ADS_E_FIELD_TYPE. */

/* Appends a new record and makes it the current record with a pending change: every field
** holds its AdsClearRecordBuffer value and AutoInc fields the table's next number. Its record
** number is final at once (the number is reserved with its record lock, so concurrent appends
** get distinct numbers); the AutoInc number is given for good when AdsWriteRecord stores the
** record (another user's append written first takes the shown number, and a cancelled append
** uses none up). AdsWriteRecord stores the values set since; AdsCancelUpdate removes the new
** record again. ADS_E_PERMISSION_DENIED without insert permission, ADS_E_TABLE_READ_ONLY. */
ADS_API uint32_t AdsAppendRecord(AdsHandle cursor);

/* Sets a field from its text form (see "Text forms"), or from bytes for Binary, Image and Raw
** fields; length is the number of bytes of value. A Character value shorter than the field is
** padded with blanks; OEM tables receive the text converted to OEM. */
ADS_API uint32_t AdsSetField(AdsHandle handle, const char* field, const void* value,
                             uint32_t length);

/* Sets a field from its record-image bytes (see "Record images"); length must be the field's
** length (ADS_E_INVALID_ARGUMENT otherwise). Blob fields refuse with ADS_E_FIELD_TYPE. */
ADS_API uint32_t AdsSetFieldRaw(AdsHandle handle, const char* field, const void* value,
                                uint32_t length);

/* As AdsSetField with a text of length bytes. */
ADS_API uint32_t AdsSetString(AdsHandle handle, const char* field, const char* text,
                              uint32_t length);

/* Sets a Numeric, Double, CurDouble, Integer, ShortInteger or Money field to value
** (integer types need a whole value). */
ADS_API uint32_t AdsSetDouble(AdsHandle handle, const char* field, double value);

/* Sets a Logical field: non-zero is true. */
ADS_API uint32_t AdsSetLogical(AdsHandle handle, const char* field, uint16_t value);

/* Sets a Date or CompactDate field to the Julian day julian (its fraction dropped), or the day
** of a TimeStamp field with the time 00:00:00; 0 makes the value empty. */
ADS_API uint32_t AdsSetJulian(AdsHandle handle, const char* field, double julian);

/* Sets a Time field, or the time of day of a TimeStamp field, to milliseconds since midnight
** (0 to 86399999). */
ADS_API uint32_t AdsSetMilliseconds(AdsHandle handle, const char* field, int32_t milliseconds);

/* Sets a TimeStamp field from its 8 raw bytes (32-bit Julian day, then 32-bit milliseconds,
** little-endian); length must be 8. */
ADS_API uint32_t AdsSetTimeStampRaw(AdsHandle handle, const char* field, const uint8_t* value,
                                    uint32_t length);

/* Writes length bytes of a Binary or Image field's value at offset. The value's size becomes
** totalLength; a value can be written in pieces, the first at offset 0. dataType is
** ADS_BLOB_BINARY or ADS_BLOB_IMAGE (a statement parameter takes either). offset + length
** beyond totalLength is ADS_E_INVALID_ARGUMENT. */
ADS_API uint32_t AdsSetBinary(AdsHandle handle, const char* field, uint16_t dataType,
                              uint32_t totalLength, uint32_t offset, const uint8_t* data,
                              uint32_t length);

/* Makes the field empty (the empty value of the record image table); a statement parameter
** becomes NULL. */
ADS_API uint32_t AdsSetEmpty(AdsHandle handle, const char* field);

/* Stores the pending change of the current record, with its keys and blob values, as one
** atomic change of the table file; succeeds doing nothing when there is none. The record's
** lock is taken for the write when the cursor does not hold it. ADS_E_RECORD_LOCKED when
** another cursor holds it, ADS_E_DUPLICATE_KEY, ADS_E_RI_VIOLATION, ADS_E_FIELD_CONSTRAINT
** for a required field left empty, ADS_E_ENCRYPTION_NOT_ENABLED for an encrypted table whose
** password was not given, ADS_E_CONSTRAINT_VIOLATION. The change stays pending after a
** failure. */
ADS_API uint32_t AdsWriteRecord(AdsHandle cursor);

/* Drops the pending change of the current record; an appended record is removed again.
** ADS_E_NOTHING_TO_CANCEL when there is none, ADS_E_NO_CURRENT_RECORD at BOF or EOF. */
ADS_API uint32_t AdsCancelUpdate(AdsHandle cursor);

/* Deletes the current record at once (a pending change of it is written first). The cursor
** stays on it; a hidden deleted record is left by the next move. ADS_E_PERMISSION_DENIED
** without delete permission, ADS_E_RECORD_LOCKED, ADS_E_RI_VIOLATION, ADS_E_TABLE_READ_ONLY,
** ADS_E_NO_CURRENT_RECORD. */
ADS_API uint32_t AdsDeleteRecord(AdsHandle cursor);

/* ---- Locks ---------------------------------------------------------------------------- */

/* Record locks belong to a cursor: every other cursor, in this process or another, sees them.
** A cursor on a table opened exclusively needs none (locking succeeds at once). Locks end with
** AdsUnlockRecord, AdsCloseTable, or, for records written in a transaction, the transaction's
** end. */

/* Locks record recordNumber, or the current record when it is 0; locking a record the cursor
** holds already succeeds. ADS_E_RECORD_LOCKED when another cursor holds it,
** ADS_E_STATIC_CURSOR_LOCK for a static SQL cursor, ADS_E_INVALID_RECORD_NUMBER,
** ADS_E_NO_CURRENT_RECORD for 0 at BOF or EOF. */
ADS_API uint32_t AdsLockRecord(AdsHandle cursor, uint32_t recordNumber);

/* Releases the cursor's lock on record recordNumber (0: the current record); succeeds when
** the cursor holds none. A record written in an open transaction stays locked until it ends. */
ADS_API uint32_t AdsUnlockRecord(AdsHandle cursor, uint32_t recordNumber);

/* ---- Encryption and pack -------------------------------------------------------------- */

/* An encrypted table can be opened, navigated and read before its password is given, but
** reads give the stored bytes undecoded and writes fail with ADS_E_ENCRYPTION_NOT_ENABLED.
** Index keys are not encrypted. Tables of a dictionary get the dictionary's table password
** (ADS_DD_TABLE_PASSWORD) automatically. */

/* Gives the cursor the table's encryption password. For an encrypted table a wrong password
** fails at once with ADS_E_WRONG_PASSWORD; for a plain table the password is kept for a later
** AdsEncryptTable. */
ADS_API uint32_t AdsEnableEncryption(AdsHandle cursor, const char* password);

/* Whether the cursor has the table's encryption password. */
ADS_API uint32_t AdsIsEncryptionEnabled(AdsHandle cursor, uint16_t* enabled);

/* Whether the table's records are stored encrypted. */
ADS_API uint32_t AdsIsTableEncrypted(AdsHandle cursor, uint16_t* encrypted);

/* Encrypts every record and blob value of the table with the password given by
** AdsEnableEncryption, as one atomic change; an encrypted table stays as it is.
** ADS_E_ENCRYPTION_NOT_ENABLED without a password, ADS_E_EXCLUSIVE_REQUIRED when the table is
** not opened exclusively. */
ADS_API uint32_t AdsEncryptTable(AdsHandle cursor);

/* Decrypts every record and blob value of the table, as one atomic change; a plain table
** stays as it is. ADS_E_ENCRYPTION_NOT_ENABLED without the password,
** ADS_E_EXCLUSIVE_REQUIRED. */
ADS_API uint32_t AdsDecryptTable(AdsHandle cursor);

/* Removes the deleted records, numbers the others 1..n in their order and rebuilds the
** indexes, as one atomic change; the cursor is then at the top of record-number order.
** ADS_E_EXCLUSIVE_REQUIRED when the table is not opened exclusively, ADS_E_TABLE_READ_ONLY. */
ADS_API uint32_t AdsPackTable(AdsHandle cursor);

/* ---- Expressions ---------------------------------------------------------------------- */

/* One expression language serves index keys, index conditions, filters and text scopes: field
** names (optionally ALIAS->FIELD), character, numeric, date, logical and time-stamp values, the
** operators = == <> # != < > <= >= $ + - * / .AND. .OR. .NOT., parentheses and the functions
** UPPER, LOWER, TRIM, ALLTRIM, LTRIM, RTRIM, SUBSTR, LEFT, RIGHT, STR, VAL, DTOS, DTOC, CTOD,
** CTOT, CTOTS, YEAR, MONTH, DAY, EMPTY, CHR, IIF, DELETED, RECNO and CONTAINS. '=' between
** texts follows the cursor's exactness (AdsSetExact22). */

/* Evaluates a logical expression on the current record of the order's cursor; *result is 1
** for true, 0 for false. ADS_E_EXPRESSION_SYNTAX, ADS_E_EXPRESSION_TYPE when the expression is
** not logical, ADS_E_NO_CURRENT_RECORD. */
ADS_API uint32_t AdsEvalLogicalExpr(AdsHandle order, const char* expression, uint16_t* result);

/* Gives the expression with its field names in the form that the table's type keeps. Field
** names of every table type are kept whole by this engine, so the text comes back unchanged
** once it has been checked against the table's fields. *length: capacity in, characters out.
** ADS_E_EXPRESSION_SYNTAX, ADS_E_BUFFER_TOO_SMALL. */
ADS_API uint32_t AdsExpressionLongToShort(AdsHandle cursor, const char* expression, char* result,
                                          uint16_t* length);

/* The reverse of AdsExpressionLongToShort, with the same answers. */
ADS_API uint32_t AdsExpressionShortToLong(AdsHandle cursor, const char* expression, char* result,
                                          uint16_t* length);

/* ---- Indexes -------------------------------------------------------------------------- */

/* An index tag orders a table's records by a key expression. Tags created without a file name
** form the table's structural index, kept in the table file and open with every cursor; other
** tags live in extra index files that a cursor opens with AdsOpenIndex. The key of a character
** expression has the expression's greatest length (shorter values are padded with blanks). */

/* Index options (AdsCreateIndex) and flags (AdsGetIndexFlags). */
enum {
  ADS_INDEX_UNIQUE = 0x1,    /* ADT: no two records may have the same key (writes fail with
                                ADS_E_DUPLICATE_KEY); DBF: only the first record of each key
                                value is in the index */
  ADS_INDEX_DESCENDING = 0x2 /* keys in descending order */
};

/* The longest key, raw key and scope key, in bytes. */
#define ADS_MAX_KEY_LENGTH 4082

/* Name forms of AdsGetIndexFilename. */
enum {
  ADS_INDEX_FILE_FULL_PATH = 1, /* folder, name and extension */
  ADS_INDEX_FILE_NAME = 2,      /* name and extension, without folder */
  ADS_INDEX_FILE_BASE_NAME = 3  /* name only */
};

/* Creates the index tag tagName over the cursor's table and builds it, as one atomic change.
** fileName null or empty puts the tag into the structural index; otherwise into that index
** file (relative to the table's folder; created when missing, extension ".adi" for ADT and
** ".cdx" or ".ntx" for the DBF types when none is given), which is then open on the cursor.
** expression gives the key; condition, when not null or empty, is a logical expression that
** a record must satisfy to have a key. options: ADS_INDEX_* bits. *index receives the tag's
** handle (index may be null). ADS_E_NAME_EXISTS when the table has a tag of that name,
** ADS_E_EXPRESSION_SYNTAX, ADS_E_EXPRESSION_TYPE (a logical, memo or blob key),
** ADS_E_KEY_TOO_LONG, ADS_E_DUPLICATE_KEY when a unique ADT tag finds a key twice (nothing is
** created), ADS_E_INVALID_ARGUMENT for other option bits, ADS_E_TABLE_READ_ONLY. */
ADS_API uint32_t AdsCreateIndex(AdsHandle cursor, const char* fileName, const char* tagName,
                                const char* expression, const char* condition, uint32_t options,
                                AdsHandle* index);

/* Opens an extra index file on the cursor (a relative name is taken in the table's folder) and
** fills indexes with its tags' handles; *count: capacity in, number of tags out. When the
** array is too short the file is still opened, the first handles are filled and the call
** returns ADS_E_BUFFER_TOO_SMALL. A file that does not reflect the table's present state is
** rebuilt first.
** ADS_E_PATH_NOT_FOUND, ADS_E_NOT_A_TABLE, ADS_E_INDEX_FILE_MISMATCH, ADS_E_INDEX_FILE_OPEN,
** ADS_E_COLLATION_MISMATCH. */
ADS_API uint32_t AdsOpenIndex(AdsHandle cursor, const char* fileName, AdsHandle* indexes,
                              uint32_t* count);

/* Closes the index file that holds the tag, with all its tags' handles; the cursor keeps its
** record. ADS_E_STRUCTURAL_INDEX for a tag of the structural index. */
ADS_API uint32_t AdsCloseIndex(AdsHandle index);

/* Rebuilds the keys of the tags from the table's records, one atomic change per index file:
** given a cursor, of every open index file (the structural index included); given an index
** handle, of the file that holds that tag. ADS_E_TABLE_READ_ONLY, ADS_E_ENCRYPTION_NOT_ENABLED
** for an encrypted table whose password was not given. */
ADS_API uint32_t AdsReindex(AdsHandle handle);

/* The number of open tags of the cursor. */
ADS_API uint32_t AdsGetNumIndexes(AdsHandle cursor, uint32_t* count);

/* Fills indexes with the handles of the cursor's open tags: the structural tags in order of
** creation, then the tags of each extra file in order of opening. *count: capacity in, number
** of tags out; when the array is too short the first handles are filled and the call returns
** ADS_E_BUFFER_TOO_SMALL. */
ADS_API uint32_t AdsGetAllIndexes(AdsHandle cursor, AdsHandle* indexes, uint32_t* count);

/* The handle of the open tag named tagName (compared without regard to case). A null or empty
** name gives the tag through which the cursor was last positioned, or 0 when it was last
** positioned in record-number order. ADS_E_INDEX_NOT_FOUND. */
ADS_API uint32_t AdsGetIndexHandle(AdsHandle cursor, const char* tagName, AdsHandle* index);

/* The tag's name. */
ADS_API uint32_t AdsGetIndexName(AdsHandle index, char* name, uint16_t* length);

/* The name of the file that holds the tag (the table file for a structural tag) in the
** ADS_INDEX_FILE_* form nameForm. */
ADS_API uint32_t AdsGetIndexFilename(AdsHandle index, uint16_t nameForm, char* name,
                                     uint16_t* length);

/* The tag's condition; the empty text when it has none. */
ADS_API uint32_t AdsGetIndexCondition(AdsHandle index, char* condition, uint16_t* length);

/* The tag's ADS_INDEX_* flags. */
ADS_API uint32_t AdsGetIndexFlags(AdsHandle index, uint32_t* flags);

/* The page size in bytes of the file that holds the tag. */
ADS_API uint32_t AdsGetIndexPageSize(AdsHandle index, uint32_t* pageSize);

/* The length in bytes of the tag's raw keys. */
ADS_API uint32_t AdsGetKeyLength(AdsHandle index, uint32_t* length);

/* The number of segments of the key: the parts of the key expression joined by ';' at its top
** level, each character part split further at its top-level '+' (parentheses do not count:
** "(A+B)+C" has three segments). */
ADS_API uint32_t AdsGetNumSegments(AdsHandle index, uint32_t* count);

/* The name of the field that segment (0-based) refers to, also through functions
** ("UPPER(NAME)" refers to NAME), the first one when it refers to several, the empty text when
** it refers to none. ADS_E_INVALID_ARGUMENT for a segment number
** at or beyond AdsGetNumSegments. */
ADS_API uint32_t AdsGetSegmentFieldname(AdsHandle index, uint16_t segment, char* name,
                                        uint16_t* length);

/* Whether the tag is unique (ADS_INDEX_UNIQUE). */
ADS_API uint32_t AdsIsIndexUnique(AdsHandle index, uint16_t* unique);

/* Whether the tag orders its keys descending. */
ADS_API uint32_t AdsIsIndexDescending(AdsHandle index, uint16_t* descending);

/* Whether the tag is its dictionary table's primary key (ADS_DD_TABLE_PRIMARY_KEY); 0 on a
** folder connection. */
ADS_API uint32_t AdsIsIndexPrimaryKey(AdsHandle index, uint16_t* primaryKey);

/* Whether the tag is a custom index, one whose keys a program adds and removes itself. This
** engine keeps every tag up to date on its own, so the answer is always 0. */
ADS_API uint32_t AdsIsIndexCustom(AdsHandle index, uint16_t* custom);

/* ---- Seeks and scopes ----------------------------------------------------------------- */

/* Raw keys are byte strings whose byte order (memcmp) is key order. A shorter raw key, built
** from the leading segments only, matches every key that begins with it. */

/* Key forms of AdsSeek and AdsSetScope. */
enum {
  ADS_KEY_RAW = 1, /* raw key bytes, as AdsBuildRawKey makes them */
  ADS_KEY_TEXT = 2 /* the key as text: a character key takes the text itself (a shorter text
                      matches as a prefix), a numeric key a number text, a date key "YYYYMMDD",
                      a logical key "T" or "F" */
};

/* Seek types of AdsSeek. */
enum {
  ADS_SEEK_HARD = 1, /* find the first matching key; when none, the cursor goes to EOF */
  ADS_SEEK_SOFT = 2, /* when no key matches, stop at the first greater key (EOF if none) */
  ADS_SEEK_LAST = 4  /* added to one of the above: find the last matching key instead */
};

/* Scope ends. */
enum { ADS_SCOPE_TOP = 1, ADS_SCOPE_BOTTOM = 2 };

/* Starts a raw key on the index: every field is unset. */
ADS_API uint32_t AdsInitRawKey(AdsHandle index);

/* Builds the raw key from the field values set since AdsInitRawKey (AdsSetField, AdsSetFieldRaw,
** AdsSetEmpty on the index): the key expression's segments in order, up to the first segment
** whose field was not set. *length: capacity in, bytes out. ADS_E_BUFFER_TOO_SMALL. */
ADS_API uint32_t AdsBuildRawKey(AdsHandle index, uint8_t* key, uint32_t* length);

/* Searches the index for key (length bytes, in ADS_KEY_* form keyType) within its scopes and
** the cursor's filters, moving as seekType (ADS_SEEK_*) says; *found is 1 when a matching key
** was found. ADS_E_KEY_TOO_LONG for a raw key longer than the index's keys (AdsGetKeyLength)
** or a text key longer than ADS_MAX_KEY_LENGTH. */
ADS_API uint32_t AdsSeek(AdsHandle index, const void* key, uint32_t length, uint16_t keyType,
                         uint16_t seekType, uint16_t* found);

/* Sets one end (ADS_SCOPE_*) of the index's scope to key (length bytes in ADS_KEY_* form
** keyType), replacing that end's scope; moves through the index then stay between the ends
** (inclusive; a shorter key covers every key that begins with it). The position is unchanged.
** ADS_E_KEY_TOO_LONG as for AdsSeek. */
ADS_API uint32_t AdsSetScope(AdsHandle index, uint16_t scopeEnd, const void* key, uint32_t length,
                             uint16_t keyType);

/* Gives one end of the index's scope as a raw key. *length: capacity in, bytes out.
** ADS_E_NO_SCOPE when that end is not set, ADS_E_BUFFER_TOO_SMALL. */
ADS_API uint32_t AdsGetScope(AdsHandle index, uint16_t scopeEnd, uint8_t* key, uint32_t* length);

/* Removes one end of the index's scope. ADS_E_NO_SCOPE when it is not set. */
ADS_API uint32_t AdsClearScope(AdsHandle index, uint16_t scopeEnd);

/* Removes both ends of the scopes of every index of the cursor; succeeds when there are none. */
ADS_API uint32_t AdsClearAllScopes(AdsHandle cursor);

/* ---- Filters -------------------------------------------------------------------------- */

/* A cursor can carry an AOF (AdsSetAOF) and a plain filter (AdsSetFilter) at once; a record
** must pass both. Both give the same answers as evaluating the expression on each record
** (an AOF may use indexes to find them). Setting or clearing one leaves the position alone. */

/* AOF options: one kind, plus one resolution bit. */
enum {
  ADS_AOF_DYNAMIC = 0,           /* records are tested as the cursor reaches them */
  ADS_AOF_RESOLVE_IMMEDIATE = 1, /* resolve the whole expression when it is set */
  ADS_AOF_RESOLVE_DYNAMIC = 2,   /* resolve parts that need no index as records are reached */
  ADS_AOF_KEYSET = 4,            /* the records that match when it is set; each is tested
                                    again when reached, so changed records drop out */
  ADS_AOF_FIXED = 8              /* the records that match when it is set, not tested again */
};

/* Sets the cursor's AOF to a logical expression, replacing one that is set; options:
** ADS_AOF_*. ADS_E_EXPRESSION_SYNTAX, ADS_E_EXPRESSION_TYPE. */
ADS_API uint32_t AdsSetAOF(AdsHandle cursor, const char* expression, uint16_t options);

/* The cursor's AOF expression. ADS_E_NO_FILTER when none is set (a size probe thus tells
** whether one is), ADS_E_BUFFER_TOO_SMALL. */
ADS_API uint32_t AdsGetAOF(AdsHandle cursor, char* expression, uint16_t* length);

/* Removes the cursor's AOF. ADS_E_NO_FILTER when none is set. */
ADS_API uint32_t AdsClearAOF(AdsHandle cursor);

/* Sets the cursor's plain filter to a logical expression, replacing one that is set.
** ADS_E_EXPRESSION_SYNTAX, ADS_E_EXPRESSION_TYPE. */
ADS_API uint32_t AdsSetFilter(AdsHandle cursor, const char* expression);

/* The cursor's plain filter expression. ADS_E_NO_FILTER when none is set,
** ADS_E_BUFFER_TOO_SMALL. */
ADS_API uint32_t AdsGetFilter(AdsHandle cursor, char* expression, uint16_t* length);

/* Removes the cursor's plain filter. ADS_E_NO_FILTER when none is set. */
ADS_API uint32_t AdsClearFilter(AdsHandle cursor);

/* Sets how '=' compares texts in the cursor's expressions: exact non-zero (the default) means
** equal after padding the shorter text with blanks; 0 means the left text begins with the
** right one. */
ADS_API uint32_t AdsSetExact22(AdsHandle cursor, uint16_t exact);

/* The cursor's exactness (see AdsSetExact22). */
ADS_API uint32_t AdsGetExact22(AdsHandle cursor, uint16_t* exact);

/* ---- SQL statements and parameters ---------------------------------------------------- */

/* A statement belongs to a connection. Its text may hold parameter markers, ":name" or "?",
** bound by the setters of "Records and fields (write)" on the statement handle; markers are
** counted from 1 in order of appearance, so a name used twice is two parameters (binding by
** name sets both). The text may be a script of statements separated by ';', run in order; the
** first failure stops it. The engine runs EXECUTE PROCEDURE (system procedures), CREATE TABLE,
** ALTER TABLE ... ADD | DROP [COLUMN], DROP TABLE, CREATE [UNIQUE] INDEX, DROP INDEX and the
** transaction statements itself, and queries and data changes (SELECT, INSERT, UPDATE,
** DELETE) in SQLite over the engine's tables, so rights, encryption, deleted records and locks
** apply; each such statement is atomic. A statement that returns rows gives a cursor, standing
** on its first row: static (a read-only copy of the result; record locks are refused with
** ADS_E_STATIC_CURSOR_LOCK) or, when asked for and the statement is "SELECT * FROM table",
** live (reads and writes reach the table). Statement errors are ADS_E_SQL, whose text holds
** "NativeError = n;" with n: 2101 the text does not parse, 2102 no table or view of that name,
** 2103 no column of that name, 2104 a parameter without value, 2105 no system procedure of that
** name, 2106 wrong procedure arguments, 2107 a statement this engine does not run (or not in a
** transaction), 2108 a failure while the statement ran, 2109 the statement ran longer than
** sp_SetStatementLimit allows. */

/* Cursor kinds (AdsStmtSetTableReadOnly). */
enum {
  ADS_CURSOR_READ_ONLY = 1, /* a static cursor */
  ADS_CURSOR_LIVE = 2       /* a live cursor where the statement allows one, else static */
};

/* AdsStmtConstrainUpdates values. */
enum {
  ADS_CONSTRAIN_UPDATES = 1, /* a live cursor refuses writes that leave its rows */
  ADS_UNCONSTRAINED_UPDATES = 2
};

/* AdsStmtReadAllColumns values. */
enum {
  ADS_READ_ALL_COLUMNS = 1,     /* a live cursor gives every column of its table */
  ADS_READ_SELECTED_COLUMNS = 2 /* it gives the selected columns only */
};

/* Creates a statement on the connection. ADS_E_INVALID_CONNECTION. */
ADS_API uint32_t AdsCreateSQLStatement(AdsHandle connection, AdsHandle* statement);

/* Closes the statement and the cursors it gave. ADS_E_INVALID_STATEMENT. */
ADS_API uint32_t AdsCloseSQLStatement(AdsHandle statement);

/* The ADS_TABLE_* type of the free tables the statement reads and creates (a table name
** without extension gets that type's extension). Default ADS_TABLE_ADT; 0 means ADT too. */
ADS_API uint32_t AdsStmtSetTableType(AdsHandle statement, uint16_t tableType);

/* The ADS_CHARS_* character type of the free tables the statement reads, in place of the
** type each table records (the default). */
ADS_API uint32_t AdsStmtSetTableCharType(AdsHandle statement, uint16_t charType);

/* The ADS_LOCKING_* lock type of the tables the statement opens. */
ADS_API uint32_t AdsStmtSetTableLockType(AdsHandle statement, uint16_t lockType);

/* The ADS_RIGHTS_* rights checking of the tables the statement opens. */
ADS_API uint32_t AdsStmtSetTableRights(AdsHandle statement, uint16_t checkRights);

/* The ADS_CURSOR_* kind of cursor the statement gives. Default ADS_CURSOR_READ_ONLY. */
ADS_API uint32_t AdsStmtSetTableReadOnly(AdsHandle statement, uint16_t cursorKind);

/* Whether a live cursor of the statement refuses writes that leave its rows
** (ADS_CONSTRAIN_UPDATES) or not (the default). */
ADS_API uint32_t AdsStmtConstrainUpdates(AdsHandle statement, uint16_t constrain);

/* Whether a live cursor of the statement gives every column of its table
** (ADS_READ_ALL_COLUMNS) or the selected ones (the default). */
ADS_API uint32_t AdsStmtReadAllColumns(AdsHandle statement, uint16_t columns);

/* Prepares sql on the statement, dropping earlier bindings. ADS_E_SQL for a text that does not
** parse or names unknown tables or columns. */
ADS_API uint32_t AdsPrepareSQL(AdsHandle statement, const char* sql);

/* Lists the parameter markers of sql in order, separated by ';': a named marker by its name, a
** "?" marker as "?". names and length may both be null to check the text only; a null names
** with a length is a size probe. ADS_E_SQL for an unterminated quote or bracket. */
ADS_API uint32_t AdsGetSQLStmtParams(const char* sql, char* names, uint16_t* length);

/* Runs the prepared statement with its bindings. A statement that returns rows gives its
** cursor in *cursor (which the caller closes with AdsCloseTable); a script gives the cursor of
** its last statement that returned rows; otherwise *cursor is 0. A null cursor pointer closes
** such a cursor at once. AdsGetRecordCount on the statement then tells the rows changed, and
** AdsGetLastAutoinc the auto-increment value of its last insert. ADS_E_SQL (also for a
** parameter without value), ADS_E_SQL_PREPARE_AGAIN when a table the statement uses changed
** structure since it was prepared (until it is prepared again), ADS_E_PERMISSION_DENIED, and
** the codes of the tables' own refusals (ADS_E_RECORD_LOCKED, column value errors, ...). */
ADS_API uint32_t AdsExecuteSQL(AdsHandle statement, AdsHandle* cursor);

/* AdsPrepareSQL with sql, then AdsExecuteSQL. */
ADS_API uint32_t AdsExecuteSQLDirect(AdsHandle statement, const char* sql, AdsHandle* cursor);

/* Whether a cursor is live: 1 for a live SQL cursor and for a table cursor, 0 for a static
** SQL cursor. The answer is one byte. */
ADS_API uint32_t AdsSqlPeekStatement(AdsHandle cursor, uint8_t* live);

/* ---- Transactions --------------------------------------------------------------------- */

/* A transaction belongs to a connection: every write through its cursors and statements
** joins it, and records written in it stay locked against other connections until it ends.
** The connection's cursors and statements see its changes at once, other connections after
** the commit; another connection of this process that writes a table of the transaction fails
** with ADS_E_TABLE_BUSY. Savepoints mark places to roll back to. Atomicity holds per table
** file: a commit commits the tables one after the other. Dictionary changes and table
** definitions are not part of transactions (table definitions are refused during one).
** Disconnecting rolls an open transaction back. No options are defined: pass 0. */

/* Begins a transaction. ADS_E_TRANSACTION_ACTIVE when one is active. */
ADS_API uint32_t AdsBeginTransaction(AdsHandle connection);

/* Makes the transaction's changes lasting and ends it. ADS_E_NO_TRANSACTION. */
ADS_API uint32_t AdsCommitTransaction(AdsHandle connection);

/* Undoes the transaction's changes and ends it; its cursors show the tables as they are now.
** ADS_E_NO_TRANSACTION. */
ADS_API uint32_t AdsRollbackTransaction(AdsHandle connection);

/* Marks a savepoint named name in the transaction (a later savepoint of the same name hides an
** earlier one). ADS_E_NO_TRANSACTION. */
ADS_API uint32_t AdsCreateSavepoint(AdsHandle connection, const char* name, uint32_t options);

/* With a savepoint name: undoes the changes made since that savepoint, drops the savepoints
** made after it and keeps the transaction (and the savepoint) open; ADS_E_SAVEPOINT_NOT_FOUND.
** With a null or empty name: as AdsRollbackTransaction. ADS_E_NO_TRANSACTION. */
ADS_API uint32_t AdsRollbackTransaction80(AdsHandle connection, const char* savepoint,
                                          uint32_t options);

/* ---- Data dictionary: connection, creation and database properties ------------------- */

/* A data dictionary (".add" file) holds the catalogue of a database: its properties, tables,
** index files, referential-integrity rules, users, groups, rights, views, links, triggers and
** replication objects. The AdsDD calls take a dictionary connection (AdsConnect60 on the
** ".add" file, or AdsDDCreate); any other handle fails with ADS_E_INVALID_HANDLE. Calls that
** change the dictionary need the administrative connection (ADS_HANDLE_DICTIONARY_ADMIN) and
** fail with ADS_E_PERMISSION_DENIED on another; each change is atomic. Objects are named by
** text compared without regard to case, at most ADS_MAX_OBJECT_NAME characters; an unknown
** name fails with ADS_E_NOT_IN_DICTIONARY, a name in use with ADS_E_NAME_EXISTS.
**
** Properties. A value goes in as bytes with a 16-bit length: booleans and small numbers as a
** 16-bit value (length 2), texts as characters (the length may count a terminating zero, which
** ends the text). Get calls fill a buffer: capacity in, bytes out, a text's terminating zero
** written when it fits and not counted; ADS_E_BUFFER_TOO_SMALL with the needed length (also
** for a null buffer), ADS_E_PROPERTY_NOT_SET when the property has no value,
** ADS_E_INVALID_PROPERTY for an id the object kind does not have, ADS_E_READ_ONLY_PROPERTY and
** ADS_E_WRITE_ONLY_PROPERTY as marked below. A 16-bit property never set reads as its default
** (0); a text never set is not set, and setting the empty text removes it again. Booleans are
** kept as 0 or 1. validateOption of the field and table setters must be 0 (existing records are
** not checked) and failTable null or empty (ADS_E_UNSUPPORTED otherwise). */

/* The longest dictionary object name. */
#define ADS_MAX_OBJECT_NAME 200

/* The property every object kind has, the database included: its comment (text). */
#define ADS_DD_COMMENT 1

/* Database properties. sp_ModifyDatabase sets them by the names given: the four engine ids
** 103 to 106, and ids of this engine from 9001 on. */
enum {
  ADS_DD_LOGIN_REQUIRED = 103,           /* 'Log_In_Required', 16-bit: connects need a user name;
                                            when 0 a connect without one is accepted as a user
                                            that holds no rights of its own */
  ADS_DD_VERIFY_ACCESS_RIGHTS = 104,     /* 'Verify_Access_Rights', 16-bit: rights are checked;
                                            when 0 every user has all data rights */
  ADS_DD_TABLE_PASSWORD = 105,           /* 'Encrypt_Table_Password', text: password of the
                                            dictionary's encrypted tables; only the administrative
                                            connection reads it; changing it while encrypted
                                            tables exist fails with ADS_E_OBJECT_IN_USE */
  ADS_DD_ENCRYPT_NEW_TABLES = 106,       /* 'Encrypt_New_Table', 16-bit: tables created through
                                            the dictionary are encrypted */
  ADS_DD_ADMIN_PASSWORD = 9001,          /* 'ADMIN_PASSWORD', text, write-only: the password of
                                            the administrator ADSSYS */
  ADS_DD_VERSION_MAJOR = 9002,           /* 'Version_Major', 16-bit: the database's version */
  ADS_DD_VERSION_MINOR = 9003,           /* 'Version_Minor', 16-bit */
  ADS_DD_DEFAULT_TABLE_PATH = 9004,      /* 'Default_Table_Path', text: folder of new tables,
                                            relative to the dictionary's folder */
  ADS_DD_TEMP_TABLE_PATH = 9005,         /* 'Temp_Table_Path', text: folder of temporary tables */
  ADS_DD_ENABLE_INTERNET = 9006,         /* 'Enable_Internet', 16-bit: kept for remote servers;
                                            the local engine serves no internet clients */
  ADS_DD_INTERNET_SECURITY = 9007,       /* 'Internet_Security_Level', 16-bit: kept likewise */
  ADS_DD_MAX_FAILED_ATTEMPTS = 9008,     /* 'Max_Failed_Attempts', 16-bit: after that many failed
                                            log-ins in a row a user is refused until given a new
                                            password; 0 = no limit */
  ADS_DD_LOGINS_DISABLED = 9009,         /* 'Logins_Disabled', 16-bit: only the administrator
                                            may connect (others: ADS_E_LOGINS_DISABLED) */
  ADS_DD_LOGINS_DISABLED_MESSAGE = 9010, /* 'Logins_Disabled_Msg', text: the refusal's text */
  ADS_DD_ENCRYPT_INDEXES = 9011,         /* 'Encrypt_Indexes', 16-bit: only 0 is accepted
                                            (ADS_E_UNSUPPORTED): index keys are not encrypted */
  ADS_DD_QUERY_LOG_TABLE = 9012          /* 'Query_Log_Table', text: only the empty text is
                                            accepted (ADS_E_UNSUPPORTED): no query log is kept */
};

/* Creates a data dictionary file at path (folder must exist) and connects to it as the
** administrator ADSSYS with an empty password: *connection receives an administrative
** connection. description becomes the database's ADS_DD_COMMENT. The passwords the engine must
** give back (the table password, those of links and subscriptions) are always sealed with a
** key kept in the file; encrypt non-zero seals every other text of the catalogue the same way.
** This keeps them from being read without this engine, not from a holder of this engine. User
** passwords are kept only as password hashes.
** ADS_E_TABLE_EXISTS (the file is left as it is), ADS_E_PATH_NOT_FOUND. */
ADS_API uint32_t AdsDDCreate(const char* path, uint16_t encrypt, const char* description,
                             AdsHandle* connection);

/* Sets a database property (ADS_DD_COMMENT or ADS_DD_* above) to value. */
ADS_API uint32_t AdsDDSetDatabaseProperty(AdsHandle connection, uint16_t property,
                                          const void* value, uint16_t length);

/* Reads a database property into buffer. ADS_E_PERMISSION_DENIED for ADS_DD_TABLE_PASSWORD
** on a connection that is not administrative. */
ADS_API uint32_t AdsDDGetDatabaseProperty(AdsHandle connection, uint16_t property, void* buffer,
                                          uint16_t* length);

/* ---- Data dictionary: catalogue ------------------------------------------------------- */

/* Object types (AdsDDFindFirstObject, AdsDDRenameObject, permissions). */
enum {
  ADS_OBJECT_TABLE = 1,
  ADS_OBJECT_RI_RULE = 2,    /* referential-integrity rule */
  ADS_OBJECT_INDEX_FILE = 3, /* parent: the table */
  ADS_OBJECT_FIELD = 4,      /* parent: the table */
  ADS_OBJECT_INDEX = 5,      /* parent: the table */
  ADS_OBJECT_VIEW = 6,
  ADS_OBJECT_USER = 8, /* parent: a group, to list its members */
  ADS_OBJECT_USER_GROUP = 9,
  ADS_OBJECT_PROCEDURE = 10,
  ADS_OBJECT_LINK = 12,
  ADS_OBJECT_TABLE_VIEW_LINK = 13, /* tables and views, local ones by name, those of linked
                                      dictionaries as ":LINK::NAME" */
  ADS_OBJECT_TRIGGER = 14,         /* parent: a table, to list its triggers */
  ADS_OBJECT_PUBLICATION = 15,
  ADS_OBJECT_ARTICLE = 16, /* parent: the publication */
  ADS_OBJECT_SUBSCRIPTION = 17,
  ADS_OBJECT_QUALIFIED_TRIGGER = 20 /* triggers as "TABLE::TRIGGER"; parent: a table */
};

/* Starts a search for the dictionary's objects of objectType (ADS_OBJECT_*), restricted to
** parent's objects when parent is not null or empty (ignored for kinds without parent); fills
** the first name in the order of creation and the search handle. ADS_E_NO_MORE_OBJECTS when
** there is none (no handle is returned then); ADS_E_NOT_IN_DICTIONARY for an unknown parent;
** ADS_E_INVALID_ARGUMENT for another object type. */
ADS_API uint32_t AdsDDFindFirstObject(AdsHandle connection, uint16_t objectType, const char* parent,
                                      char* name, uint16_t* length, AdsHandle* search);

/* The next name of a search; ADS_E_NO_MORE_OBJECTS after the last one. */
ADS_API uint32_t AdsDDFindNextObject(AdsHandle connection, AdsHandle search, char* name,
                                     uint16_t* length);

/* Ends a dictionary search and frees its handle. */
ADS_API uint32_t AdsDDFindClose(AdsHandle connection, AdsHandle search);

/* Renames a table or view (objectType ADS_OBJECT_TABLE or ADS_OBJECT_VIEW) in the dictionary;
** a table's files keep their names, so cursors open on it are not disturbed, and the articles
** that publish it take the new name. options must be 0. ADS_E_INVALID_ARGUMENT for another
** object type. */
ADS_API uint32_t AdsDDRenameObject(AdsHandle connection, const char* name, const char* newName,
                                   uint16_t objectType, uint32_t options);

/* ---- Data dictionary: tables, index files and referential integrity ------------------- */

/* Table properties. */
enum {
  ADS_DD_TABLE_PATH = 201,          /* text, read-only: the file path, relative to the
                                       dictionary's folder when the file lies inside it */
  ADS_DD_TABLE_PRIMARY_KEY = 202,   /* text: name of the table's primary-key tag, which must be
                                       unique (ADS_E_INVALID_ARGUMENT otherwise) */
  ADS_DD_TABLE_AUTO_CREATE = 203,   /* 16-bit: opening the table while its file is missing
                                       creates it empty with its recorded structure */
  ADS_DD_TABLE_TYPE = 204,          /* 16-bit, read-only: ADS_TABLE_* */
  ADS_DD_TABLE_CHAR_TYPE = 205,     /* 16-bit, read-only: ADS_CHARS_* */
  ADS_DD_TABLE_DEFAULT_INDEX = 213, /* text: tag whose order the table opens in */
  ADS_DD_TABLE_ENCRYPTION = 214     /* 16-bit: setting 1 encrypts the table with the dictionary's
                                       table password, 0 decrypts it; needs the table closed
                                       everywhere (ADS_E_TABLE_IN_USE) */
};

/* Field properties. */
enum {
  ADS_DD_FIELD_TYPE = 301,     /* 16-bit, read-only: ADS_TYPE_* */
  ADS_DD_FIELD_LENGTH = 302,   /* 16-bit, read-only: length in the record image */
  ADS_DD_FIELD_DECIMALS = 303, /* 16-bit, read-only */
  ADS_DD_FIELD_DEFAULT = 304,  /* text: the value, in text form, that new records start with */
  ADS_DD_FIELD_REQUIRED = 305, /* 16-bit: a record may not be written with the field empty */
  ADS_DD_FIELD_MINIMUM = 306,  /* text: smallest value, in text form */
  ADS_DD_FIELD_MAXIMUM = 307,  /* text: greatest value, in text form */
  ADS_DD_FIELD_VALIDATION_MESSAGE = 308 /* text: the error text when a constraint fails */
};

/* Index properties (read-only). */
enum {
  ADS_DD_INDEX_FILE = 400,       /* text: the index file that holds the tag, as the dictionary
                                    records it (the table's file for a structural tag) */
  ADS_DD_INDEX_EXPRESSION = 401, /* text: key expression */
  ADS_DD_INDEX_CONDITION = 402,  /* text: condition, empty when none */
  ADS_DD_INDEX_FLAGS = 403,      /* 16-bit: ADS_INDEX_* */
  ADS_DD_INDEX_KEY_LENGTH = 404  /* 16-bit: raw key length */
};

/* Index file properties (read-only). */
enum {
  ADS_DD_INDEX_FILE_PATH = 801 /* text: path, as AdsDDAddIndexFile recorded it */
};

/* Referential-integrity rule codes: what a change of a parent key does to its child records. */
enum {
  ADS_RI_CASCADE = 1,    /* the children follow: keys are changed, records deleted */
  ADS_RI_RESTRICT = 2,   /* refused while children exist (ADS_E_RI_VIOLATION) */
  ADS_RI_SET_NULL = 3,   /* the children's key fields are made empty */
  ADS_RI_SET_DEFAULT = 4 /* the children's key fields get their ADS_DD_FIELD_DEFAULT values */
};

/* Referential-integrity rule properties (read-only). */
enum {
  ADS_DD_RI_PARENT_TABLE = 501,      /* text */
  ADS_DD_RI_PARENT_INDEX = 502,      /* text: the parent's primary-key tag */
  ADS_DD_RI_CHILD_TABLE = 503,       /* text */
  ADS_DD_RI_CHILD_INDEX = 504,       /* text: the child's tag over the foreign key */
  ADS_DD_RI_UPDATE_RULE = 505,       /* 16-bit: ADS_RI_* */
  ADS_DD_RI_DELETE_RULE = 506,       /* 16-bit: ADS_RI_* */
  ADS_DD_RI_FAIL_TABLE = 507,        /* text: table that received violating child records */
  ADS_DD_RI_NO_PARENT_MESSAGE = 508, /* text: error text for a child without parent */
  ADS_DD_RI_CASCADE_MESSAGE = 509    /* text: error text for a cascade that fails */
};

/* Adds the table file fileName (relative paths are taken in the dictionary's folder; a name
** without extension gets the type's extension) to the dictionary as name, with its fields and
** tags, of type tableType (ADS_TABLE_NTX, ADS_TABLE_CDX or ADS_TABLE_ADT; the file must hold
** that type). charType must be ADS_CHARS_ANSI or ADS_CHARS_OEM; the dictionary records the
** character type the file itself holds. indexFiles: extra index files separated by ';' that
** open with the table (may be null or empty); comments: its ADS_DD_COMMENT. The file's
** encryption is left as it is; an encrypted file must open with the dictionary's table
** password (ADS_E_WRONG_PASSWORD). The table file is not changed: it can still be opened as a
** free table. ADS_E_PATH_NOT_FOUND, ADS_E_NOT_A_TABLE, ADS_E_TABLE_TYPE_MISMATCH,
** ADS_E_TABLE_IN_USE when it is open exclusively elsewhere, ADS_E_NAME_EXISTS for a name in use
** or a file bound under another name. */
ADS_API uint32_t AdsDDAddTable(AdsHandle connection, const char* name, const char* fileName,
                               uint16_t tableType, uint16_t charType, const char* indexFiles,
                               const char* comments);

/* Removes a table from the dictionary with its index-file entries, rights and triggers;
** deleteFiles non-zero also deletes its table and index files. A table whose file has gone is
** removed all the same. ADS_E_OBJECT_IN_USE while a referential-integrity rule or an article
** names it, ADS_E_TABLE_IN_USE when deleteFiles is set and the table is open. */
ADS_API uint32_t AdsDDRemoveTable(AdsHandle connection, const char* name, uint16_t deleteFiles);

/* Reads a table property (ADS_DD_COMMENT, ADS_DD_TABLE_*). */
ADS_API uint32_t AdsDDGetTableProperty(AdsHandle connection, const char* table, uint16_t property,
                                       void* buffer, uint16_t* length);

/* Sets a table property (ADS_DD_COMMENT, ADS_DD_TABLE_*). */
ADS_API uint32_t AdsDDSetTableProperty(AdsHandle connection, const char* table, uint16_t property,
                                       const void* value, uint16_t length, uint16_t validateOption,
                                       const char* failTable);

/* Reads a field property (ADS_DD_COMMENT, ADS_DD_FIELD_*). */
ADS_API uint32_t AdsDDGetFieldProperty(AdsHandle connection, const char* table, const char* field,
                                       uint16_t property, void* buffer, uint16_t* length);

/* Sets a field property (ADS_DD_COMMENT, ADS_DD_FIELD_*); values in text form must be values
** of the field's type (ADS_E_INVALID_FIELD_VALUE). Constraints apply to later writes. */
ADS_API uint32_t AdsDDSetFieldProperty(AdsHandle connection, const char* table, const char* field,
                                       uint16_t property, const void* value, uint16_t length,
                                       uint16_t validateOption, const char* failTable);

/* Reads an index property (ADS_DD_COMMENT, ADS_DD_INDEX_*) of a tag of the table. */
ADS_API uint32_t AdsDDGetIndexProperty(AdsHandle connection, const char* table, const char* index,
                                       uint16_t property, void* buffer, uint16_t* length);

/* Reads an index file property (ADS_DD_COMMENT, ADS_DD_INDEX_FILE_PATH) of the table. */
ADS_API uint32_t AdsDDGetIndexFileProperty(AdsHandle connection, const char* table,
                                           const char* indexFile, uint16_t property, void* buffer,
                                           uint16_t* length);

/* Records the extra index file indexFile (relative to the dictionary's folder) for the table,
** so that it opens with the table; its tags become indexes of the table. comment: its
** ADS_DD_COMMENT. ADS_E_PATH_NOT_FOUND, ADS_E_INDEX_FILE_MISMATCH, ADS_E_NAME_EXISTS. */
ADS_API uint32_t AdsDDAddIndexFile(AdsHandle connection, const char* table, const char* indexFile,
                                   const char* comment);

/* Removes an extra index file from the table's entry; deleteFile non-zero also deletes the
** file. ADS_E_OBJECT_IN_USE when a tag of it is the primary key or serves a rule. */
ADS_API uint32_t AdsDDRemoveIndexFile(AdsHandle connection, const char* table,
                                      const char* indexFile, uint16_t deleteFile);

/* Deletes the tag index of the table from the file that holds it. ADS_E_OBJECT_IN_USE when it
** is the primary key or serves a rule, ADS_E_TABLE_IN_USE while the table is open. */
ADS_API uint32_t AdsDDDeleteIndex(AdsHandle connection, const char* table, const char* index);

/* Creates the referential-integrity rule name: every key of childIndex in childTable must
** exist in parentIndex, the primary-key tag of parentTable; updateRule and deleteRule
** (ADS_RI_*) say what a change of a parent key does. Existing child records without parent
** are moved to failTable (a table file named as AdsDDAddTable names files, created with the
** child's fields when missing) when it is given; without it they make the creation fail with
** ADS_E_RI_VIOLATION. ADS_E_INVALID_ARGUMENT when parentIndex is not the parent's primary key
** or the two keys differ in their parts, types or lengths; ADS_E_NOT_IN_DICTIONARY for a table
** or tag the dictionary does not record.
** Writes through dictionary connections keep the rule: a child record whose key is not empty
** needs a parent with that key (ADS_E_RI_VIOLATION, the record copied to failTable when there
** is one); a parent's delete or key change is carried on to its children by the rule code,
** through their tables' own rules in turn. The children are changed before the parent, each
** table in its own transaction and outside the connection's transaction. */
ADS_API uint32_t AdsDDCreateRefIntegrity(AdsHandle connection, const char* name,
                                         const char* failTable, const char* parentTable,
                                         const char* parentIndex, const char* childTable,
                                         const char* childIndex, uint16_t updateRule,
                                         uint16_t deleteRule);

/* As AdsDDCreateRefIntegrity, with the error texts that the rule's violations carry: for a
** child without parent and for a cascade that fails (null or empty: the engine's texts). */
ADS_API uint32_t AdsDDCreateRefIntegrity62(AdsHandle connection, const char* name,
                                           const char* failTable, const char* parentTable,
                                           const char* parentIndex, const char* childTable,
                                           const char* childIndex, uint16_t updateRule,
                                           uint16_t deleteRule, const char* noParentMessage,
                                           const char* cascadeMessage);

/* Removes a referential-integrity rule. ADS_E_NOT_IN_DICTIONARY when there is none. */
ADS_API uint32_t AdsDDRemoveRefIntegrity(AdsHandle connection, const char* name);

/* Reads a rule property (ADS_DD_COMMENT, ADS_DD_RI_*). */
ADS_API uint32_t AdsDDGetRefIntegrityProperty(AdsHandle connection, const char* name,
                                              uint16_t property, void* buffer, uint16_t* length);

/* ---- Data dictionary: users, groups and rights ---------------------------------------- */

/* Permission bits (AdsDDGetPermissions, AdsDDGrantPermission, AdsDDRevokePermission). */
#define ADS_PERMISSION_READ 0x00000001u        /* read rows */
#define ADS_PERMISSION_UPDATE 0x00000002u      /* change rows */
#define ADS_PERMISSION_EXECUTE 0x00000004u     /* run a procedure */
#define ADS_PERMISSION_INHERIT 0x00000008u     /* take the permissions of the user's groups */
#define ADS_PERMISSION_INSERT 0x00000010u      /* add rows */
#define ADS_PERMISSION_DELETE 0x00000020u      /* delete rows */
#define ADS_PERMISSION_LINK_ACCESS 0x00000040u /* use a link */
#define ADS_PERMISSION_CREATE 0x00000080u      /* create objects of the kind */
#define ADS_PERMISSION_ALTER 0x00000100u       /* change the object's definition */
#define ADS_PERMISSION_DROP 0x00000200u        /* remove the object */
#define ADS_PERMISSION_WITH_GRANT 0x80000000u  /* may pass the granted bits on */
/* Special values taken by grant and revoke (never answered by AdsDDGetPermissions, which
** answers the plain bits): every permission, without and with the grant option. */
#define ADS_PERMISSION_ALL 0xFFFFFFFFu
#define ADS_PERMISSION_ALL_WITH_GRANT 0x8FFFFFFFu

/* User properties. */
enum {
  ADS_DD_USER_PASSWORD = 1101, /* text, write-only; a user may set their own */
  ADS_DD_USER_GROUPS = 1102    /* text, read-only: the user's groups separated by ';'; not
                                  set when the user is in no group */
};

/* Creates the user userName with password and description (its ADS_DD_COMMENT), as a member
** of group when group is not null or empty. The password is stored as a hash.
** ADS_E_NAME_EXISTS, ADS_E_NOT_IN_DICTIONARY for an unknown group. */
ADS_API uint32_t AdsDDCreateUser(AdsHandle connection, const char* group, const char* userName,
                                 const char* password, const char* description);

/* Deletes a user with their memberships and rights. ADS_E_INVALID_ARGUMENT for ADSSYS. */
ADS_API uint32_t AdsDDDeleteUser(AdsHandle connection, const char* userName);

/* Makes the user a member of the group; succeeds when it is one already. */
ADS_API uint32_t AdsDDAddUserToGroup(AdsHandle connection, const char* group, const char* userName);

/* Ends the user's membership of the group. ADS_E_NOT_IN_DICTIONARY when it is none. */
ADS_API uint32_t AdsDDRemoveUserFromGroup(AdsHandle connection, const char* group,
                                          const char* userName);

/* Creates a user group with description (its ADS_DD_COMMENT). ADS_E_NAME_EXISTS. */
ADS_API uint32_t AdsDDCreateUserGroup(AdsHandle connection, const char* group,
                                      const char* description);

/* Deletes a user group with its memberships and rights; its users remain. */
ADS_API uint32_t AdsDDDeleteUserGroup(AdsHandle connection, const char* group);

/* Reads a user property (ADS_DD_COMMENT, ADS_DD_USER_*); any connection may read its own
** user's. */
ADS_API uint32_t AdsDDGetUserProperty(AdsHandle connection, const char* userName, uint16_t property,
                                      void* buffer, uint16_t* length);

/* Sets a user property (ADS_DD_COMMENT, ADS_DD_USER_PASSWORD). */
ADS_API uint32_t AdsDDSetUserProperty(AdsHandle connection, const char* userName, uint16_t property,
                                      const void* value, uint16_t length);

/* Reads a user group property (ADS_DD_COMMENT). */
ADS_API uint32_t AdsDDGetUserGroupProperty(AdsHandle connection, const char* group,
                                           uint16_t property, void* buffer, uint16_t* length);

/* Sets a user group property (ADS_DD_COMMENT). */
ADS_API uint32_t AdsDDSetUserGroupProperty(AdsHandle connection, const char* group,
                                           uint16_t property, const void* value, uint16_t length);

/* Replaces the rights of accessor (a user or group) on object (a table, view or procedure) by
** the letters of rights: R read, W update, I insert, D delete, X execute (in any order and
** case; the empty text removes all). The letters stand for the ADS_PERMISSION_* bits of the
** same meaning; the other bits the accessor holds (alter, drop, the grant option...) are kept.
** ADS_E_INVALID_ARGUMENT for another letter, with nothing changed. */
ADS_API uint32_t AdsDDSetObjectAccessRights(AdsHandle connection, const char* object,
                                            const char* accessor, const char* rights);

/* The ADS_PERMISSION_* bits that grantee (a user or group) holds on the object of objectType
** named object (parent: its table for fields, indexes, index files and triggers, its
** publication for articles, else null or empty; an empty object: the kind as a whole); with
** includeInherited non-zero, also those of the user's groups. A user's connection may ask only
** for its own user (ADS_E_PERMISSION_DENIED). */
ADS_API uint32_t AdsDDGetPermissions(AdsHandle connection, const char* grantee, uint16_t objectType,
                                     const char* object, const char* parent,
                                     uint16_t includeInherited, uint32_t* permissions);

/* Adds the permission bits (or ADS_PERMISSION_ALL, ADS_PERMISSION_ALL_WITH_GRANT) to what
** grantee holds on the object. */
ADS_API uint32_t AdsDDGrantPermission(AdsHandle connection, uint16_t objectType, const char* object,
                                      const char* parent, const char* grantee,
                                      uint32_t permissions);

/* Removes the permission bits (or all of them) from what grantee holds on the object. */
ADS_API uint32_t AdsDDRevokePermission(AdsHandle connection, uint16_t objectType,
                                       const char* object, const char* parent, const char* grantee,
                                       uint32_t permissions);

/* ---- Data dictionary: views, procedures, links, triggers and replication objects ------ */

/* View properties. */
enum {
  ADS_DD_VIEW_STATEMENT = 601 /* text: the view's SELECT statement */
};

/* Adds a view: name for the SELECT statement sql (checked when added, ADS_E_SQL), with
** comments (its ADS_DD_COMMENT). */
ADS_API uint32_t AdsDDAddView(AdsHandle connection, const char* name, const char* comments,
                              const char* sql);

/* Removes a view. */
ADS_API uint32_t AdsDDRemoveView(AdsHandle connection, const char* name);

/* Reads a view property (ADS_DD_COMMENT, ADS_DD_VIEW_STATEMENT). */
ADS_API uint32_t AdsDDGetViewProperty(AdsHandle connection, const char* name, uint16_t property,
                                      void* buffer, uint16_t* length);

/* Sets a view property (ADS_DD_COMMENT, ADS_DD_VIEW_STATEMENT). */
ADS_API uint32_t AdsDDSetViewProperty(AdsHandle connection, const char* name, uint16_t property,
                                      const void* value, uint16_t length);

/* Reads a procedure property (ADS_DD_COMMENT). No call of this interface creates procedures,
** so a dictionary made by this engine has none: ADS_E_NOT_IN_DICTIONARY. */
ADS_API uint32_t AdsDDGetProcedureProperty(AdsHandle connection, const char* name,
                                           uint16_t property, void* buffer, uint16_t* length);

/* Sets a procedure property (ADS_DD_COMMENT); see AdsDDGetProcedureProperty. */
ADS_API uint32_t AdsDDSetProcedureProperty(AdsHandle connection, const char* name,
                                           uint16_t property, const void* value, uint16_t length);

/* Link options. A link gives SQL statements access to another dictionary's tables and views
** as LINK.NAME. */
enum {
  ADS_LINK_FOR_ALL_USERS = 1,     /* every user may use the link, not only its creator */
  ADS_LINK_USE_CURRENT_LOGIN = 2, /* log in to the linked dictionary with the connected user's
                                     name and password instead of the link's */
  ADS_LINK_FIXED_PATH = 4         /* the path is used as given, not relative to this
                                      dictionary's folder */
};

/* Link properties (read-only). */
enum {
  ADS_DD_LINK_PATH = 1301,   /* text: the linked dictionary's path */
  ADS_DD_LINK_USER = 1302,   /* text: the user name the link logs in with */
  ADS_DD_LINK_OPTIONS = 1303 /* 16-bit: ADS_LINK_* */
};

/* Creates the link alias to the dictionary at path, logging in with userName and password
** (kept recoverably, as the link must use them), with ADS_LINK_* options. The linked dictionary
** is not opened now. ADS_E_NAME_EXISTS. */
ADS_API uint32_t AdsDDCreateLink(AdsHandle connection, const char* alias, const char* path,
                                 const char* userName, const char* password, uint32_t options);

/* Replaces path, user name, password and options of the link alias. */
ADS_API uint32_t AdsDDModifyLink(AdsHandle connection, const char* alias, const char* path,
                                 const char* userName, const char* password, uint32_t options);

/* Removes the link name. dropGlobal non-zero is needed for a link with
** ADS_LINK_FOR_ALL_USERS (ADS_E_INVALID_ARGUMENT otherwise). */
ADS_API uint32_t AdsDDDropLink(AdsHandle connection, const char* name, uint16_t dropGlobal);

/* Reads a link property (ADS_DD_COMMENT, ADS_DD_LINK_*). */
ADS_API uint32_t AdsDDGetLinkProperty(AdsHandle connection, const char* name, uint16_t property,
                                      void* buffer, uint16_t* length);

/* The number of links that this connection has opened (used by a statement) so far. */
ADS_API uint32_t AdsGetNumActiveLinks(AdsHandle connection, uint16_t* count);

/* Describes the active link number linkNumber (1-based, in order of opening) as the text
** "ALIAS;PATH;USER;", each field ended by ';'. ADS_E_INVALID_ARGUMENT for another number. */
ADS_API uint32_t AdsGetActiveLinkInfo(AdsHandle connection, uint16_t linkNumber, char* info,
                                      uint16_t* length);

/* Trigger types: when the trigger runs. */
enum {
  ADS_TRIGGER_BEFORE = 1,     /* before the change, which it may refuse by failing */
  ADS_TRIGGER_INSTEAD_OF = 2, /* in place of the change */
  ADS_TRIGGER_AFTER = 4,      /* after the change, in its transaction */
  ADS_TRIGGER_ON_CONFLICT = 8 /* when a replicated change meets a conflicting local one */
};

/* Trigger events. */
enum { ADS_TRIGGER_ON_INSERT = 1, ADS_TRIGGER_ON_UPDATE = 2, ADS_TRIGGER_ON_DELETE = 3 };

/* Trigger containers: where the trigger's code is. */
enum {
  ADS_TRIGGER_SQL_SCRIPT = 1,      /* container: SQL statements, run with the old and new
                                      rows available as the tables __old and __new */
  ADS_TRIGGER_SHARED_LIBRARY = 2,  /* container: a library file, function: its symbol; this
                                      engine loads no foreign code (ADS_E_UNSUPPORTED) */
  ADS_TRIGGER_COMPONENT_OBJECT = 3 /* a component registered with the operating system;
                                      refused likewise */
};

/* Trigger options. */
enum {
  ADS_TRIGGER_PASS_VALUES = 1,    /* the old and new rows are made available */
  ADS_TRIGGER_PASS_BLOBS = 2,     /* their memo and blob values too */
  ADS_TRIGGER_OWN_TRANSACTION = 4 /* the trigger's own changes stay when the change that
                                     fired it is rolled back */
};

/* Trigger properties (read-only). */
enum {
  ADS_DD_TRIGGER_EVENT = 1401,          /* 16-bit: ADS_TRIGGER_ON_* */
  ADS_DD_TRIGGER_TYPE = 1402,           /* 16-bit: ADS_TRIGGER_BEFORE ... */
  ADS_DD_TRIGGER_CONTAINER_TYPE = 1403, /* 16-bit */
  ADS_DD_TRIGGER_CONTAINER = 1404,      /* text */
  ADS_DD_TRIGGER_FUNCTION = 1405,       /* text */
  ADS_DD_TRIGGER_PRIORITY = 1406,       /* 16-bit: lower numbers run first */
  ADS_DD_TRIGGER_OPTIONS = 1407,        /* 16-bit: ADS_TRIGGER_PASS_VALUES ... */
  ADS_DD_TRIGGER_TABLE = 1408           /* text: the table the trigger belongs to */
};

/* Creates the trigger name on table: triggerType (ADS_TRIGGER_BEFORE ...), event
** (ADS_TRIGGER_ON_*), containerType and container (ADS_TRIGGER_SQL_SCRIPT ...), functionName
** (for libraries; else null or empty), priority among the table's triggers of the same type
** and event, comments (its ADS_DD_COMMENT), options (ADS_TRIGGER_PASS_VALUES ...). Trigger
** names are unique per table. ADS_E_UNSUPPORTED for containers other than SQL scripts, ADS_E_SQL
** for a script that does not parse, ADS_E_NAME_EXISTS. */
ADS_API uint32_t AdsDDCreateTrigger(AdsHandle connection, const char* name, const char* table,
                                    uint32_t triggerType, uint32_t event, uint32_t containerType,
                                    const char* container, const char* functionName,
                                    uint32_t priority, const char* comments, uint32_t options);

/* Removes a trigger (name or "TABLE::NAME"). */
ADS_API uint32_t AdsDDRemoveTrigger(AdsHandle connection, const char* name);

/* Reads a trigger property (ADS_DD_COMMENT, ADS_DD_TRIGGER_*); name as AdsDDRemoveTrigger. */
ADS_API uint32_t AdsDDGetTriggerProperty(AdsHandle connection, const char* name, uint16_t property,
                                         void* buffer, uint16_t* length);

/* Sets a trigger property (ADS_DD_COMMENT). */
ADS_API uint32_t AdsDDSetTriggerProperty(AdsHandle connection, const char* name, uint16_t property,
                                         const void* value, uint16_t length);

/* Replication objects: a publication groups articles (a table or view with the columns that
** identify its rows and a row filter); a subscription names a publication and a target
** dictionary. This engine keeps them in the catalogue and reports them; it sends no changes
** to targets. */

/* Article options. */
enum {
  ADS_ARTICLE_INCLUDE_NEW_COLUMNS = 1, /* columns added to the table later belong to it */
  ADS_ARTICLE_CHANGED_COLUMNS_ONLY = 2 /* an update carries only the changed columns */
};

/* Article properties (read-only). */
enum {
  ADS_DD_ARTICLE_ID_COLUMNS = 1601, /* text: row identification columns separated by ';' */
  ADS_DD_ARTICLE_FILTER = 1602,     /* text: row filter expression, empty when none */
  ADS_DD_ARTICLE_OPTIONS = 1603     /* 16-bit: ADS_ARTICLE_* */
};

/* Subscription options. */
enum {
  ADS_SUBSCRIPTION_ENABLED = 1,    /* changes are collected for the target */
  ADS_SUBSCRIPTION_COMPRESS = 2,   /* compress what is sent */
  ADS_SUBSCRIPTION_ENCRYPT = 4,    /* encrypt what is sent */
  ADS_SUBSCRIPTION_SKIP_FAILED = 8 /* a change the target refuses is dropped, not retried */
};

/* Subscription properties. */
enum {
  ADS_DD_SUBSCRIPTION_PUBLICATION = 1701, /* text, read-only */
  ADS_DD_SUBSCRIPTION_TARGET = 1702,      /* text: the target dictionary's path */
  ADS_DD_SUBSCRIPTION_USER = 1703,        /* text: the user name at the target */
  ADS_DD_SUBSCRIPTION_PASSWORD = 1704,    /* text, write-only */
  ADS_DD_SUBSCRIPTION_QUEUE = 1705,       /* text: the table that collects the changes */
  ADS_DD_SUBSCRIPTION_FORWARD = 1706,     /* 16-bit: the target passes changes on */
  ADS_DD_SUBSCRIPTION_OPTIONS = 1707      /* 16-bit: ADS_SUBSCRIPTION_* */
};

/* Creates a publication with comments (its ADS_DD_COMMENT); options must be 0. */
ADS_API uint32_t AdsDDCreatePublication(AdsHandle connection, const char* name,
                                        const char* comments, uint32_t options);

/* Deletes a publication with its articles. ADS_E_OBJECT_IN_USE while a subscription names
** it. */
ADS_API uint32_t AdsDDDeletePublication(AdsHandle connection, const char* name);

/* Reads a publication property (ADS_DD_COMMENT). */
ADS_API uint32_t AdsDDGetPublicationProperty(AdsHandle connection, const char* name,
                                             uint16_t property, void* buffer, uint16_t* length);

/* Sets a publication property (ADS_DD_COMMENT). */
ADS_API uint32_t AdsDDSetPublicationProperty(AdsHandle connection, const char* name,
                                             uint16_t property, const void* value, uint16_t length);

/* Adds the table or view object to the publication: idColumns (columns separated by ';' that
** identify a row; null or empty: the primary key), filter (a logical expression over its rows;
** null or empty: all rows), options (ADS_ARTICLE_*). ADS_E_EXPRESSION_SYNTAX, ADS_E_NAME_EXISTS
** when the publication has the object already. */
ADS_API uint32_t AdsDDCreateArticle(AdsHandle connection, const char* publication,
                                    const char* object, const char* idColumns, const char* filter,
                                    uint32_t options);

/* Removes the object's article from the publication. */
ADS_API uint32_t AdsDDDeleteArticle(AdsHandle connection, const char* publication,
                                    const char* object);

/* Reads an article property (ADS_DD_COMMENT, ADS_DD_ARTICLE_*). */
ADS_API uint32_t AdsDDGetArticleProperty(AdsHandle connection, const char* publication,
                                         const char* object, uint16_t property, void* buffer,
                                         uint16_t* length);

/* Sets an article property (ADS_DD_COMMENT). */
ADS_API uint32_t AdsDDSetArticleProperty(AdsHandle connection, const char* publication,
                                         const char* object, uint16_t property, const void* value,
                                         uint16_t length);

/* Creates the subscription name of the target dictionary target to publication, logging in
** there as userName with password, collecting changes in the table replicationQueue, forward
** non-zero when the target passes changes on, with comments and options
** (ADS_SUBSCRIPTION_*). */
ADS_API uint32_t AdsDDCreateSubscription(AdsHandle connection, const char* name,
                                         const char* publication, const char* target,
                                         const char* userName, const char* password,
                                         const char* replicationQueue, uint16_t forward,
                                         const char* comments, uint32_t options);

/* Deletes a subscription. */
ADS_API uint32_t AdsDDDeleteSubscription(AdsHandle connection, const char* name);

/* Reads a subscription property (ADS_DD_COMMENT, ADS_DD_SUBSCRIPTION_*). */
ADS_API uint32_t AdsDDGetSubscriptionProperty(AdsHandle connection, const char* name,
                                              uint16_t property, void* buffer, uint16_t* length);

/* Sets a subscription property (ADS_DD_COMMENT and the ADS_DD_SUBSCRIPTION_* ids not marked
** read-only). */
ADS_API uint32_t AdsDDSetSubscriptionProperty(AdsHandle connection, const char* name,
                                              uint16_t property, const void* value,
                                              uint16_t length);

/* ---- Caching and miscellaneous -------------------------------------------------------- */

/* Sets how many records the cursor reads ahead when it moves (0: none). A hint: results do
** not depend on it. */
ADS_API uint32_t AdsCacheRecords(AdsHandle cursor, uint16_t records);

/* Sets, engine-wide, how many closed tables may stay open in the background so that opening
** them again is quick. A hint: this engine opens tables quickly and keeps none open, so every
** value is accepted and nothing is kept (nothing holds a closed table's file or locks). */
ADS_API uint32_t AdsCacheOpenTables(uint16_t tables);

/* Sets, engine-wide, how many closed SQL cursors may be kept for reuse by a statement run
** again. A hint: this engine keeps none; every value is accepted. */
ADS_API uint32_t AdsCacheOpenCursors(uint16_t cursors);

/* Closes the tables that AdsCacheOpenTables keeps open for this connection: none are kept, so
** it checks the connection and succeeds. ADS_E_INVALID_CONNECTION. */
ADS_API uint32_t AdsCloseCachedTables(AdsHandle connection);

/* Sets, engine-wide, whether deleted records of DBF tables are shown (non-zero, the default)
** or hidden. Deleted records of ADT tables are always hidden. */
ADS_API uint32_t AdsShowDeleted(uint16_t show);

/* Whether deleted records of DBF tables are shown (see AdsShowDeleted). */
ADS_API uint32_t AdsGetDeleted(uint16_t* shown);

#ifdef __cplusplus
}
#endif

#endif /* CLIENT_ENGINE_H */
