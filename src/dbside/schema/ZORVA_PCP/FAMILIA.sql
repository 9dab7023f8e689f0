-- Product families (the carcass quarter a production works on).
CREATE TABLE ZORVA_PCP.FAMILIA (
    ID_FAMILIA  NUMBER(10) NOT NULL PRIMARY KEY,
    DESCRICAO   VARCHAR2(60)
);
