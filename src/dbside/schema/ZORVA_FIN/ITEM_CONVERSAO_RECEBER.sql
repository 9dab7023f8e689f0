-- The titles of a conversion: TIPO 'O' the converted (origin) titles, 'D' the new (destination) ones.
CREATE TABLE ZORVA_FIN.ITEM_CONVERSAO_RECEBER (
    SEQUENCIAL_ITEM_CONVERSAO  NUMBER(10) NOT NULL PRIMARY KEY,
    SEQUENCIAL_CONVERSAO       NUMBER(10),
    SEQUENCIAL_TITULO_RECEBER  NUMBER(10),
    TIPO                       VARCHAR2(1)
);
