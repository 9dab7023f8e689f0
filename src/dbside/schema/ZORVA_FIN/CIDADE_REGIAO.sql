-- Regions of a city along the carrier's routes, with their distance on the route.
CREATE TABLE ZORVA_FIN.CIDADE_REGIAO (
    ID_CIDADE_REGIAO  NUMBER(10) NOT NULL PRIMARY KEY,
    ID_CIDADE         NUMBER(10),
    KM_ROTA           NUMBER(10,2)
);
