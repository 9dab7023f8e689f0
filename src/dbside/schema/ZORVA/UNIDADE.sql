-- Units of the group: the company each one is and the database link to its database.
CREATE TABLE ZORVA.UNIDADE (
    ID_UNIDADE      NUMBER(10) NOT NULL PRIMARY KEY,
    CODIGO_EMPRESA  NUMBER(4),
    DBLINK          VARCHAR2(30)
);
