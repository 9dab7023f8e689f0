-- Financial parameters of each company. ENVIAR_EMAIL_BOLETO: 1 to send the boletos with the
-- electronic documents' e-mails.
CREATE TABLE ZORVA_FIN.PARAMETROS (
    CODIGO_EMPRESA       NUMBER(4) NOT NULL PRIMARY KEY,
    ENVIAR_EMAIL_BOLETO  NUMBER(1),
    -- The text template of the boleto e-mails, and whether boletos print the delivery receipt.
    ID_AUTO_TEXTO                  NUMBER(10),
    IMPRIME_COMPROVANTE_ENTREGA    NUMBER(1),
    CAMINHO_IMAGENS_COBREBEMX      VARCHAR2(200)
);
