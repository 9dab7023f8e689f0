-- A conversion of payable titles of a company into others, and when it was made.
CREATE TABLE ZORVA_FIN.CONVERSAO_TITULO_PAGAR (
    SEQUENCIAL_CONVERSAO  NUMBER(10) NOT NULL PRIMARY KEY,
    CODIGO_EMPRESA        NUMBER(4),
    DATA_CONVERSAO        DATE
);
