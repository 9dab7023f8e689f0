-- Postal codes (as written, with '-') and their city.
CREATE TABLE ZORVA_PDV.CEP (
    CEP                           VARCHAR2(9) NOT NULL PRIMARY KEY,
    ID_CIDADE                     NUMBER(10)
);
