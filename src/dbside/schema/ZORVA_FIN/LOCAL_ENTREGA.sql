-- Delivery places of a party; CODIGO_CIDADE is the ID_CIDADE of the place's city.
CREATE TABLE ZORVA_FIN.LOCAL_ENTREGA (
    SEQUENCIAL_LOCAL_ENTREGA  NUMBER(10) NOT NULL PRIMARY KEY,
    CODIGO_CLIENTE            NUMBER(10),
    CODIGO_LOCAL              NUMBER(10),
    CEP                       VARCHAR2(9),
    ENDERECO                  VARCHAR2(100),
    NUMERO                    VARCHAR2(10),
    BAIRRO                    VARCHAR2(60),
    CIDADE                    VARCHAR2(60),
    UF                        VARCHAR2(2),
    TELEFONE                  VARCHAR2(20),
    CODIGO_CIDADE             NUMBER(10),
    -- The position of the delivery place.
    LATITUDE   NUMBER(12,8),
    LONGITUDE  NUMBER(12,8)
);
CREATE INDEX ZORVA_FIN.IX_LOCAL_ENTREGA_CLIENTE ON ZORVA_FIN.LOCAL_ENTREGA (CODIGO_CLIENTE);
