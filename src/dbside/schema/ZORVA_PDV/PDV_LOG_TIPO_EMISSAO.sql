-- One row per point of sale at each switch of the emission mode.
CREATE TABLE ZORVA_PDV.PDV_LOG_TIPO_EMISSAO (
    ID_PDV_LOG_TIPO_EMISSAO       NUMBER(15) NOT NULL PRIMARY KEY,
    SEQUENCIAL_PDV                NUMBER(10),
    DATA                          DATE,
    MOTIVO                        VARCHAR2(256),
    TIPO_EMISSAO                  VARCHAR2(2),
    USUARIO                       VARCHAR2(30),
    ID_USUARIO                    NUMBER(10),
    CONTINGENCIA_FORMA            VARCHAR2(20)
);
