-- What the database server keeps to accept a logon: per user, a random salt and the
-- PBKDF2-HMAC-SHA256 digest of the password with that salt; the password itself is never kept.
-- USERNAME is upper case, as unquoted Oracle names are. ACCOUNT_STATUS is OPEN or LOCKED.
CREATE TABLE USER_CREDENTIALS (
    USERNAME        VARCHAR2(128) NOT NULL PRIMARY KEY,
    SALT            BLOB NOT NULL,
    PASSWORD_HASH   BLOB NOT NULL,
    ITERATIONS      NUMBER(10) NOT NULL,
    ACCOUNT_STATUS  VARCHAR2(32) NOT NULL
);
