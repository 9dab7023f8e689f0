-- The database users (the dictionary view of the same name): UID is the USER_ID of the
-- session's user.
CREATE TABLE ALL_USERS (
    USERNAME  VARCHAR2(128) NOT NULL PRIMARY KEY,
    USER_ID   NUMBER(10) NOT NULL,
    CREATED   DATE
);
