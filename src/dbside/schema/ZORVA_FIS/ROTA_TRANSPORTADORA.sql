-- Routes of the carrier between two cities; a route serves both directions.
CREATE TABLE ZORVA_FIS.ROTA_TRANSPORTADORA (
    ID_ROTA_TRANSPORTADORA  NUMBER(10) NOT NULL PRIMARY KEY,
    DESCRICAO               VARCHAR2(100),
    ID_CIDADE_ORIGEM        NUMBER(10),
    ID_CIDADE_DESTINO       NUMBER(10),
    KM                      NUMBER(10,2),
    ATIVO                   NUMBER(1)
);
