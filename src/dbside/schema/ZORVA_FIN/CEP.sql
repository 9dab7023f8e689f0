-- Postal codes (CEP written with its hyphen) and their city (CODIGO_CIDADE is its ID_CIDADE).
CREATE TABLE ZORVA_FIN.CEP (
    CEP            VARCHAR2(9) NOT NULL PRIMARY KEY,
    LOGRADOURO     VARCHAR2(100),
    CODIGO_CIDADE  NUMBER(10),
    BAIRRO         VARCHAR2(60)
);
