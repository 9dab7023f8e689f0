CREATE TABLE ZORVA_FIN.BANCO (
    CODIGO_BANCO  NUMBER(5) NOT NULL PRIMARY KEY,
    NOME          VARCHAR2(100),
    -- The account a title of this bank is charged on when it names none.
    SEQ_CONTA_CORRENTE_DEFAULT  NUMBER(10),
    -- The file layout of the bank's electronic payments ("CNAB 240", else its own).
    LEIAUTE_PAGFOR  VARCHAR2(20)
);
